#pragma once

#include <functional>
#include <memory>

#include "seams/speaker_clock.hpp"

namespace kestrano {

// The speaker of a Linux virtual console when the program runs on one (the
// console's own tone), otherwise the terminal's bell; both last the tone's time.
std::unique_ptr<Speaker> makeSpeaker(std::function<void()> ringBell);

}  // namespace kestrano
