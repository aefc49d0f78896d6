// Small helpers over nodes, works and titles that several views share.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

class Tedge;
class Tvertex;
class TPertDrawMode;

// True when node a may stay ahead of node b in the plan's sort by time.
bool VertexTimeBefore(const Tvertex* a, const Tvertex* b);
// The node with the smallest (largest) time, the first of equal ones; none for an empty list.
Tvertex* FindEarliestVertex(const std::vector<Tvertex*>& list);
Tvertex* FindLatestVertex(const std::vector<Tvertex*>& list);
// Works whose group name equals the text byte for byte get the number / the new name.
void SetWorksGroupNumber(const std::vector<Tedge*>& works, const UnicodeString& text, int number);
void ReplaceWorksGroupName(const std::vector<Tedge*>& works, const UnicodeString& oldName,
                           const UnicodeString& newName);
// Splits a title at its backslashes, last line first; returns the height the
// lines take on the context's canvas with its current font.
double SplitTextAtBackslashes(const std::string& text, std::vector<UnicodeString>& lines, const TPertDrawMode& mode);
