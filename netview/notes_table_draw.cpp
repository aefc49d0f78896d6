#include "netview/notes_table.h"
#include "plan/pertgra.h"

// Filled in with the notes table's drawing; until then it draws nothing.
void Tfenzuarray::Draw(Tpertgra& plan, TPertDrawMode& mode)
{
    (void)plan;
    (void)mode;
}
