// Fields handled as lists, written once.
//
// A record that stores some of a class's fields as a counted list is written
// and read through one table of member pointers, so the writer and the reader
// cannot disagree on which fields and in which order. A comparison rule that
// differs from the defaulted operator== only in how fonts compare is written
// as that difference, so a field added to the class is compared without being
// listed anywhere.
#pragma once

#include <cstddef>
#include <vector>

// The values of the members, in table order, as list elements.
template <typename Element, typename Class, typename Member, std::size_t N>
std::vector<Element> MemberValues(const Class& object, Member Class::*const (&members)[N])
{
    std::vector<Element> values;
    values.reserve(N);
    for (Member Class::*m : members) values.push_back(static_cast<Element>(object.*m));
    return values;
}

// Gives the first `count` members of the table the list's values; a member the
// list is too short for keeps its value.
template <typename Element, typename Class, typename Member, std::size_t N>
void SetMemberValues(Class& object, Member Class::*const (&members)[N], const std::vector<Element>& values,
                     std::size_t count = N)
{
    for (std::size_t i = 0; i < N && i < count && i < values.size(); ++i)
        object.*members[i] = static_cast<Member>(values[i]);
}

// True when the values agree as the type's operator== has it, except that the
// fonts that fontOf... give (each a callable from the value to one of its
// TZkFont members) compare by TZkFont::IsEqual.
template <typename T, typename... FontOf>
bool IsEqualWithFontsByRule(const T& a, const T& b, FontOf... fontOf)
{
    if (!(fontOf(a).IsEqual(fontOf(b)) && ...)) return false;
    if (((fontOf(a) == fontOf(b)) && ...)) return a == b;
    // The fonts differ only where their rule does not look: the rest is
    // compared on a copy that holds this value's fonts.
    T same = b;
    ((fontOf(same) = fontOf(a)), ...);
    return a == same;
}
