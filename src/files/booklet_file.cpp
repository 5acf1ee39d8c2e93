/*
 * Moves a booklet to and from its file by running one field list, bookletFields, with either a
 * writing or a reading visitor, so that both directions keep the same items in the same order.
 */
#include "files/booklet_file.hpp"

#include "files/record_fields.hpp"

namespace kestrano {

void writeBookletFile(ItemWriter& writer, const Booklet& booklet) {
  bookletFields(booklet, ItemWriting{writer});
}

void readBookletFile(ItemReader& reader, Booklet& booklet) {
  bookletFields(booklet, ItemReading{reader});
}

void loadBookletFile(Disk& disk, const std::string& name, Booklet& booklet) {
  readItemFile(disk, name, [&](ItemReader& reader) { readBookletFile(reader, booklet); });
}

void saveBookletFile(Disk& disk, const std::string& name, const Booklet& booklet) {
  writeItemFile(disk, name, [&](ItemWriter& writer) { writeBookletFile(writer, booklet); });
}

}  // namespace kestrano
