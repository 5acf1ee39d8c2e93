#pragma once

// The booklet file: three lines in the item format of the setup file.

#include "files/item_format.hpp"
#include "records/booklet.hpp"

namespace kestrano {

// The three lines of the booklet, each ended by carriage return and line feed.
void writeBookletFile(ItemWriter& writer, const Booklet& booklet);

// The 16 items into the booklet, each field taking its value as soon as its
// item is read; a failure leaves the fields read before it changed.
void readBookletFile(ItemReader& reader, Booklet& booklet);

}  // namespace kestrano
