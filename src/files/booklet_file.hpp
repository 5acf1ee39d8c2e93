#pragma once

// The booklet file: three lines in the item format of the setup file.

#include <string>

#include "files/item_format.hpp"
#include "records/booklet.hpp"
#include "seams/disk.hpp"

namespace kestrano {

// The three lines of the booklet, each ended by carriage return and line feed.
void writeBookletFile(ItemWriter& writer, const Booklet& booklet);

// The 16 items into the booklet, each field taking its value as soon as its
// item is read; a failure leaves the fields read before it changed.
void readBookletFile(ItemReader& reader, Booklet& booklet);

// Reads the booklet file `name` on the disk into the booklet, as readBookletFile.
void loadBookletFile(Disk& disk, const std::string& name, Booklet& booklet);

// Writes the booklet as the file `name`: the new file takes the old one's
// place whole, or a failure throws its DeviceError and the old file stays.
void saveBookletFile(Disk& disk, const std::string& name, const Booklet& booklet);

}  // namespace kestrano
