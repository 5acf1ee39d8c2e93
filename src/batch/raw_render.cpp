/*
 * Draws a file of captured printer bytes as a PDF of its pages or a PNG of one. RawBytes reads the
 * file block by block into a PageModel, which hands pages to a callback: the PDF path passes them
 * straight to the document, the PNG path keeps the wanted one. Device failures are caught where
 * the file concerned is known and rethrown as RenderFailed, which renderRawFile turns into its
 * returned line.
 */
#include "batch/raw_render.hpp"

#include <memory>
#include <stdexcept>

#include "batch/failure_words.hpp"
#include "destinations/drawing_module.hpp"
#include "pages/page_model.hpp"
#include "rules/device_error.hpp"

namespace kestrano {
namespace {

// A failure already said in words, naming its file.
struct RenderFailed {
  std::string line;
};

// Opens the file on construction, so one that cannot be opened is reported before an output is
// created.
class RawBytes {
 public:
  RawBytes(Disk& disk, const std::string& name, const std::function<void()>& between)
      : name_(name), between_(between) {
    try {
      file_ = disk.openRead(name);
    } catch (const DeviceError& error) {
      throw RenderFailed{name + ": " + readFailure(error.code, "printer file")};
    }
  }
  // Feeds every byte to the pages, a block at a time.
  void feed(PageModel& pages) {
    for (;;) {
      size_t n = 0;
      try {
        n = file_->read(buffer_, sizeof buffer_);
      } catch (const DeviceError& error) {
        throw RenderFailed{name_ + ": " + readFailure(error.code, "printer file")};
      }
      if (n == 0) return;
      pages.feed(std::string_view(buffer_, n));
      // Runs after each block that held bytes, the last included: if reads fill the buffer,
      // 100,000 bytes come as 65,536 and 34,464, and it is called twice. An exception from it
      // leaves feed before the output is closed.
      if (between_) between_();
    }
  }

 private:
  std::string name_;
  const std::function<void()>& between_;
  std::unique_ptr<InputFile> file_;
  char buffer_[65536];
};

std::string pagesText(int pages) {
  if (pages == 0) return "no pages";
  return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

// The file the picture or document is written to, replacing the old one
// only when whole.
std::unique_ptr<OutputFile> createOutput(Disk& disk, const RenderRequest& r) {
  try {
    return disk.create(r.output);
  } catch (const DeviceError& error) {
    throw RenderFailed{r.output + ": " + writeFailure(error.code)};
  }
}

// The sink keeps a reference, so the file must outlive whatever writes through it; renderPdf
// declares the file before the document, so it is destroyed after it.
PdfWriter::ByteSink sinkOf(OutputFile& file) {
  return [&file](std::span<const std::uint8_t> bytes) {
    file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
}

void renderPdf(Disk& disk, const RenderRequest& r, RawBytes& raw, const DrawingOptions& options) {
  const auto out = createOutput(disk, r);
  const std::unique_ptr<PageDocument> document =
      drawingModule().openPdf(r.paper, sinkOf(*out), options, r.rawFile);
  PageDocument& writer = *document;
  PageModel pages(r.paper, [&writer](const Page& page) { writer.addPage(page); });
  try {
    raw.feed(pages);
    pages.finish();
    // The file is left unwritten: a PDF of a blank sheet would look like a print of nothing.
    if (pages.pagesOut() == 0) throw RenderFailed{r.rawFile + ": nothing printed in it to draw"};
    // The document has to be finished before close, which puts the new file in the place of the
    // old; a throw before that leaves the old one.
    writer.finish();
    out->close();
  } catch (const DeviceError& error) {
    throw RenderFailed{r.output + ": " + writeFailure(error.code)};
  }
}

void renderPng(Disk& disk, const RenderRequest& r, RawBytes& raw, const DrawingOptions& options) {
  std::optional<Page> chosen;
  PageModel pages(r.paper, [&](const Page& page) {
    // Copied, because the drawing waits until the whole file is read.
    if (page.number == r.page) chosen = page;
  });
  raw.feed(pages);
  pages.finish();
  if (!chosen) {
    throw RenderFailed{r.rawFile + ": it has " + pagesText(pages.pagesOut()) + ", so no page " +
                       std::to_string(r.page)};
  }
  // Created only once the page is found, so a page number out of range leaves the output alone.
  const auto out = createOutput(disk, r);
  try {
    drawingModule().drawPagePng(*chosen, r.paper, pictureDpi, sinkOf(*out), options);
    out->close();
  } catch (const DeviceError& error) {
    throw RenderFailed{r.output + ": " + writeFailure(error.code)};
  }
}

}  // namespace

std::optional<std::string> renderRawFile(Disk& disk, const RenderRequest& request,
                                         const std::function<void()>& between) {
  DrawingOptions options;
  options.sheet = sheetFor(request.paper, request.sheets);
  options.offset = request.sheets.offset;
  try {
    RawBytes raw(disk, request.rawFile, between);
    if (request.picture)
      renderPng(disk, request, raw, options);
    else
      renderPdf(disk, request, raw, options);
  } catch (const RenderFailed& failed) {
    return failed.line;
  } catch (const DrawingError& error) {
    return request.output + ": cannot be drawn: " + error.what();
  }
  return std::nullopt;
}

}  // namespace kestrano
