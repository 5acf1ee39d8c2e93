#pragma once

// A printer that draws its jobs: each coupon, laid out, drawn on its own
// place of a page with its marks, the pages written as a PDF document, and
// the document handed to a sink (a file in a folder, a CUPS queue) whole or
// not at all. Bytes sent to it are read into pages as a line printer would
// print them.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "destinations/document_sink.hpp"
#include "marks/payment_code_drawing.hpp"
#include "pages/mark_places.hpp"
#include "pages/page_model.hpp"
#include "pages/scan_line.hpp"
#include "pages/sheet_layout.hpp"
#include "paper/payment_code.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// A sink that joins jobs (a merged file) gets every job in one document:
// each job begins on a sheet of its own, and the document is finished only
// by deliverJoined().
class PdfPagesPort final : public PrinterPort, public CouponPages, public JoinedJobs {
 public:
  // With `cover`, each booklet's job begins with its cover pages.
  PdfPagesPort(std::unique_ptr<DocumentSink> sink, SheetChoice sheets, PaymentCodeKind code,
               std::optional<ScanLineTemplate> scanLine = std::nullopt, bool cover = false);
  ~PdfPagesPort() override;

  void startJob(const JobTicket& ticket) override;
  PortResult send(const std::uint8_t* bytes, size_t count) override;
  PortResult endJob() override;
  void abandonJob(JobEnd why) override;
  JobPlace lastPlace() const override { return sink_->place(); }
  HeldJobs* heldJobs() override { return sink_->heldJobs(); }
  bool printsAsItGoes() const override { return false; }
  bool hasPrintHead() const override { return false; }
  CouponPages* couponPages() override { return this; }
  JoinedJobs* joinedJobs() override { return sink_->joinsJobs() ? this : nullptr; }

  PortResult addCoupon(const CouponLayout& coupon) override;
  std::optional<std::string> marksRefusal(const CouponLayout& coupon) override;
  bool drawsCover() const override { return cover_; }
  PortResult addCover(const CoverSheet& cover, PaymentSchedule& schedule) override;
  PortResult breakSheet() override;

  int sheetsOut() const override;
  PortResult deliverJoined() override;

 private:
  struct Job;
  PortResult open();
  PortResult opened();  // the job's document open, opening it if need be
  void endPages();      // the page being laid drawn, and its sheet ended
  const std::vector<MarkSize>& codeSizesOf(const std::string& text);
  MarkPlacer& placerFor(PaperKind paper, std::unique_ptr<MarkPlacer>& placer);
  void drawMarks(PageCanvas& canvas);
  template <typename Work>
  PortResult guarded(Work&& work);
  void abandon();

  std::unique_ptr<DocumentSink> sink_;
  SheetChoice sheets_;
  MarkRequest marks_;
  bool cover_ = false;
  JobTicket ticket_;
  std::unique_ptr<Job> job_;
  std::unique_ptr<MarkPlacer> placer_;       // for the coupons drawn
  std::unique_ptr<MarkPlacer> trialPlacer_;  // for the coupons tried before a run prints
  std::map<std::string, std::vector<MarkSize>> codeSizes_;  // by the code text's shape
};

}  // namespace kestrano
