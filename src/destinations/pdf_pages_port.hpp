#pragma once

// A printer that draws its jobs: the bytes read into pages as a line printer
// would print them, the pages drawn as a PDF document, and the document
// handed to a sink (a file in a folder, a CUPS queue) whole or not at all.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "destinations/document_sink.hpp"
#include "drawing/page_drawing.hpp"
#include "drawing/payment_code_drawing.hpp"
#include "options/printer_destination.hpp"
#include "paper/free_cells.hpp"
#include "paper/page_model.hpp"
#include "paper/payment_code.hpp"
#include "paper/scan_line_marks.hpp"
#include "paper/sheet_layout.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

class PdfPagesPort final : public PrinterPort, public CouponMarks {
 public:
  PdfPagesPort(std::unique_ptr<DocumentSink> sink, SheetChoice sheets, PaymentCodeKind code,
               std::optional<ScanLineTemplate> scanLine = std::nullopt);
  ~PdfPagesPort() override;

  void startJob(const JobTicket& ticket) override;
  PortResult send(const std::uint8_t* bytes, size_t count) override;
  PortResult endJob() override;
  void abandonJob(JobEnd why) override;
  JobPlace lastPlace() const override { return sink_->place(); }
  HeldJobs* heldJobs() override { return sink_->heldJobs(); }
  bool printsAsItGoes() const override { return false; }
  bool hasPrintHead() const override { return false; }
  CouponMarks* couponMarks() override {
    return code_ != PaymentCodeKind::none || scanLine_ ? this : nullptr;
  }
  void couponStarts(const std::string& codeText) override;
  void couponEnds() override;

  int codesLeftOut() const override { return codesNotPlaced_; }

 private:
  struct CouponMark {
    int page = 0;       // the page model's page number
    int firstLine = 0;  // where the code may go, from there on
    int endLine = 0;
    bool ended = false;  // couponEnds came while its page was still being printed
    std::string codeText;
  };
  struct Job;
  PortResult open();
  void forgetMarks();
  void placeMarks(PageCanvas& canvas, const CellGrid& grid, const Page& page);
  void drawCodes(PageCanvas& canvas, const CellGrid& grid, const Page& page);
  bool placeCode(PageCanvas& canvas, const CellGrid& grid, const Page& page,
                 const CellRange& within, const std::string& text, const PaymentCodeStyle& style);
  template <typename Work>
  PortResult guarded(Work&& work);
  void abandon();

  std::unique_ptr<DocumentSink> sink_;
  SheetChoice sheets_;
  PaymentCodeKind code_;
  JobTicket ticket_;
  std::unique_ptr<Job> job_;
  std::vector<CouponMark> marks_;
  std::optional<ScanLineTemplate> scanLine_;
  std::unique_ptr<ScanLineMarks> scanLines_;  // the job's, from its first coupon
  std::optional<std::string> scanLineRefusal_;
  std::vector<ScanLineMarks::Line> pageScanLines_;  // placed with the cells, drawn after them
  int codesNotPlaced_ = 0;
};

}  // namespace kestrano
