#include "files/booklet_file.hpp"

#include "files/record_fields.hpp"

namespace kestrano {

void writeBookletFile(ItemWriter& writer, const Booklet& booklet) {
  bookletFields(booklet, ItemWriting{writer});
}

void readBookletFile(ItemReader& reader, Booklet& booklet) {
  bookletFields(booklet, ItemReading{reader});
}

}  // namespace kestrano
