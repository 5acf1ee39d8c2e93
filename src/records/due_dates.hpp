#pragma once

#include <string>
#include <string_view>

namespace kestrano {

// The due date one month after `date`, worked on the text: the month from its
// first two characters, the year from its last two, the day characters (the
// fourth and fifth) copied as they are. 12 steps to 01 of the next year, 99 to
// 00. A date whose month would fall outside 01 to 12, or whose year would be
// below 00, has no next text of its own and is returned unchanged.
std::string nextDueDate(std::string_view date);

// The due date `steps` months after `date`: nextDueDate applied that many
// times, worked out in a few steps however many there are (the text settles
// into "MM/dd/YY" within three steps, and from there only the month and the
// year move, round a cycle of 1,200 months).
std::string dueDateAfter(std::string_view date, long steps);

}  // namespace kestrano
