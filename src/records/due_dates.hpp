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

}  // namespace kestrano
