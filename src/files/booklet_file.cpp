#include "files/booklet_file.hpp"

#include "files/record_fields.hpp"

namespace kestrano {

void writeBookletFile(ItemWriter& out, const Booklet& b) { bookletFields(b, ItemWriting{out}); }

void readBookletFile(ItemReader& in, Booklet& b) { bookletFields(b, ItemReading{in}); }

}  // namespace kestrano
