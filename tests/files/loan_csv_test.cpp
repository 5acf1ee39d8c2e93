/*
 * Feeds loan lists written as comma-separated text to the reader and checks the booklets and the
 * faults, each with its line, that come back. Most tests are tables: a case holds the input and
 * what it must give, and a loop passes it to readLoanCsv, which reads a whole text at once. The
 * address tests drive LoanCsvReader row by row instead, since the address and the limit on mailing
 * lines are asked of the reader itself. The header text, the base row in rowWith and the column
 * enum share one order of six columns and must change together.
 */
#include "files/loan_csv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrano {

// Readable failures: the booklet's fields rather than its bytes.
void PrintTo(const Booklet& b, std::ostream* os) {
  *os << "{" << b.customerName << " | " << b.account << " | " << b.regularPayment << " | "
      << b.paymentCount << " | " << b.startDate << " | " << b.finalPayment << "}";
}

// Stands outside the unnamed namespace because GoogleTest finds PrintTo through the namespace of
// the type it prints; moved further down, it would not be found.
void PrintTo(const LoanCsvError& e, std::ostream* os) {
  *os << e.line << ": " << e.message;
}

namespace {

const std::string header = "name,account,payment,payments,start,final\n";
// A whole message, for the payment field; a fault in the final field is spelled out in full where
// it is expected.
const std::string notAnAmount =
    "the payment field is not an amount of money (write it 1234.50, 1,234.50 or $1,234.50)";
// The tail of a message: the tests put the field's name before it, as in "the start field " +
// notADate.
const std::string notADate =
    "is not a date written MM/DD/YY, M/D/YY, MM/DD/YYYY, M/D/YYYY or YYYY-MM-DD";

// The payment is held as a float while the dates and the final payment stay text, so "$1,300.00"
// is expected back with its dollar sign and comma.
Booklet loan(std::string name, std::string account, float payment, std::int16_t count,
             std::string start, std::string final) {
  Booklet b;
  b.customerName = std::move(name);
  b.account = std::move(account);
  b.regularPayment = payment;
  b.paymentCount = count;
  b.startDate = std::move(start);
  b.finalPayment = std::move(final);
  return b;
}

// The payment is written 99.99f because the booklets are compared whole: the expected value must
// be the same single-precision number the reader stores.
const Booklet johnSmith = loan("John Smith", "A-100", 99.99f, 12, "01/15/25", "130.25");
const Booklet annLee = loan("Ann Lee", "B-2", 5.0f, 3, "02/28/24", "4.50");

// The description is what a failure shows, since the text itself may hold line breaks and bytes
// that do not print.
struct GoodFile {
  const char* what;
  std::string csv;
  std::vector<Booklet> booklets;
};

// Fields are changed on the way in as well as split: double quotes inside an account become
// apostrophes, and UTF-8 letters become single code page 437 bytes, é as 82 and Ñ as A5 in
// hexadecimal. The address-free header with no rows is a good file that gives an empty list.
TEST(LoanCsv, ReadsEveryWayAFileMayBeWritten) {
  const GoodFile cases[] = {
      {"plain",
       header + "John Smith,A-100,99.99,12,01/15/25,130.25\nAnn Lee,B-2,5,3,02/28/24,4.50\n",
       {johnSmith, annLee}},
      {"columns in another order, any case, blanks around the names, others ignored",
       " Final ,START,Payments,Notes,PAYMENT , Account,nAmE,\n"
       "130.25,01/15/25,12,call first,99.99,A-100,John Smith,\n",
       {johnSmith}},
      {"quoted fields with commas, doubled quotes and line breaks; blanks around the quotes",
       "name,account,payment,payments,start,final,notes\n"
       "\"Smith, John\" , \"A \"\"7\"\"\",\"$1,234.50\",\"3\",02/29/24,"
       "\"$1,300.00\",\"two\r\nlines\"\n"
       "Ann Lee,B-2,5,3,02/28/24,4.50,\"\"\n",
       {loan("Smith, John", "A '7'", 1234.5f, 3, "02/29/24", "$1,300.00"), annLee}},
      {"CR LF line ends, a byte order mark, no line end after the last row",
       "\xEF\xBB\xBF"
       "name,account,payment,payments,start,final\r\n"
       "John Smith,A-100,99.99,12,01/15/25,130.25\r\nAnn Lee,B-2,5,3,02/28/24,4.50",
       {johnSmith, annLee}},
      {"lone CR line ends",
       "name,account,payment,payments,start,final\r"
       "John Smith,A-100,99.99,12,01/15/25,130.25\r",
       {johnSmith}},
      {"blank and empty lines anywhere, rows of empty fields",
       "\n \n" + header + "\n,,,,,\n\"\",,,, ,\nJohn Smith,A-100,99.99,12,01/15/25,130.25\n\n\n",
       {johnSmith}},
      {"blanks around fields are dropped, quoted or not",
       header + "  Ann Lee\t,\"  B-2  \", 5 ,\t3, 02/28/24 ,\" 4.50\"\n",
       {annLee}},
      {"UTF-8 letters in code page 437",
       header + "José Müller ½,Ñ-5,5,3,02/28/24,4.50\n",
       {loan("Jos\x82 M\x81ller \xAB", "\xA5-5", 5.0f, 3, "02/28/24", "4.50")}},
      {"an empty final payment",
       header + "Ann Lee,B-2,5,3,02/28/24,\nJohn Smith,A-100,99.99,12,01/15/25, \n",
       {loan("Ann Lee", "B-2", 5.0f, 3, "02/28/24", ""),
        loan("John Smith", "A-100", 99.99f, 12, "01/15/25", "")}},
      {"a header only", header, {}},
  };
  // The errors are compared before the booklets, so a refused file shows the reader's own reason
  // and not just a missing booklet.
  for (const auto& c : cases) {
    const LoanCsv result = readLoanCsv(c.csv);
    EXPECT_EQ(result.errors, std::vector<LoanCsvError>{}) << c.what;
    EXPECT_EQ(result.booklets, c.booklets) << c.what;
  }
}

// The base row with one field written otherwise, each field quoted.
std::string rowWith(int column, std::string_view value) {
  // The same loan as annLee, field by field. The good-field test changes a copy of annLee to build
  // what it expects, so the two must stay alike.
  const std::string base[] = {"Ann Lee", "B-2", "5", "3", "02/28/24", "4.50"};
  std::string row;
  for (int i = 0; i < 6; ++i) {
    const std::string field = i == column ? std::string(value) : base[i];
    std::string quoted = "\"";
    // A quote inside a quoted field is written twice: Bob "Bud" becomes "Bob ""Bud""". Without
    // this the field would end early and the case would test quoting instead of its value.
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    // With the quotes around it, a value such as 1,234.50 or one holding a line break stays one
    // field, and the row keeps its six.
    row += (i > 0 ? "," : "") + quoted + "\"";
  }
  return row + "\n";
}

// The values 0 to 5 are positions in the header and in rowWith's base row; another order here
// would put the test values in the wrong columns.
enum { name, account, payment, payments, start, final };

// The function makes the one change the value should cause to the expected booklet; the other
// fields must come back untouched.
struct GoodField {
  int column;
  std::string value;
  std::function<void(Booklet&)> expect;
};

// Pairs with the bad fields below to mark the edges: a count of 32767 and a name of 255 characters
// pass, one more of either is refused. A count of 24.0 passes as a whole number where 12.5 does
// not. The largest payment, 12345678, is still exact in a float, which holds each whole number up
// to 16,777,216.
TEST(LoanCsv, FieldsReadAsTheEntryScreenReadsTheTypedText) {
  const GoodField cases[] = {
      {payment, "99.99", [](Booklet& b) { b.regularPayment = 99.99f; }},
      {payment, "1,234.50", [](Booklet& b) { b.regularPayment = 1234.5f; }},
      {payment, "$1,234.50", [](Booklet& b) { b.regularPayment = 1234.5f; }},
      {payment, "$ 12,345,678", [](Booklet& b) { b.regularPayment = 12345678.0f; }},
      {payment, "1234567", [](Booklet& b) { b.regularPayment = 1234567.0f; }},
      {payment, ".05", [](Booklet& b) { b.regularPayment = 0.05f; }},
      {payments, "1", [](Booklet& b) { b.paymentCount = 1; }},
      {payments, "32767", [](Booklet& b) { b.paymentCount = 32767; }},
      {payments, "+12", [](Booklet& b) { b.paymentCount = 12; }},
      {payments, "24.0", [](Booklet& b) { b.paymentCount = 24; }},
      {start, "12/31/99", [](Booklet& b) { b.startDate = "12/31/99"; }},
      {start, "02/29/00", [](Booklet& b) { b.startDate = "02/29/00"; }},
      {name, "Bob \"Bud\" O'Neil", [](Booklet& b) { b.customerName = "Bob 'Bud' O'Neil"; }},
      {name, std::string(255, 'x'), [](Booklet& b) { b.customerName = std::string(255, 'x'); }},
      {account, "ß\u00A0π", [](Booklet& b) { b.account = "\xE1\xFF\xE3"; }},
      {final, "$1,300.5", [](Booklet& b) { b.finalPayment = "$1,300.5"; }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so one case's change does not carry over into the next.
    Booklet expected = annLee;
    c.expect(expected);
    const LoanCsv result = readLoanCsv(header + rowWith(c.column, c.value));
    EXPECT_EQ(result.errors, std::vector<LoanCsvError>{}) << c.value;
    EXPECT_EQ(result.booklets, std::vector<Booklet>{expected}) << c.value;
  }
}

// The message is compared whole, so a change of wording in the reader must be made here too.
struct BadField {
  int column;
  std::string value;
  std::string message;
};

// Some values show which check comes first. The name of 4,097 blanks and three letters is refused
// for its bytes, though it would be short once the blanks were dropped. A count of 1E9 is read as
// a number and found too large, while a payment of 1E3 is not an amount at all.
TEST(LoanCsv, BadFieldsAreToldInPlainWords) {
  const BadField cases[] = {
      {name, "", "the name field is empty"},
      {account, "   ", "the account field is empty"},
      {payment, "", "the payment field is empty"},
      {payment, "five", notAnAmount},
      {payment, "-5.00", "the payment field is negative"},
      {payment, std::string(5000, '1'), "the payment field is longer than 4,096 bytes"},
      {name, std::string(4097, ' ') + "Ann", "the name field is longer than 4,096 bytes"},
      {payment, "12,34", notAnAmount},
      {payment, "1234,567.00", notAnAmount},
      {payment, "1,23,456", notAnAmount},
      {payment, "1.2.3", notAnAmount},
      {payment, "5 00", notAnAmount},
      {payment, "1E3", notAnAmount},
      {payment, "$", notAnAmount},
      {payment, "5$", notAnAmount},
      {payments, "twelve", "the payments field is not a whole number"},
      {payments, "12.5", "the payments field is not a whole number"},
      {payments, "12 months", "the payments field is not a whole number"},
      {payments, "0", "the payments field is less than 1"},
      {payments, "-3", "the payments field is less than 1"},
      {payments, "32768", "the payments field is more than 32767"},
      {payments, "1E9", "the payments field is more than 32767"},
      {start, "01-05-25", "the start field " + notADate},
      {name, "Ann €", "the name field has a character that cannot be printed (U+20AC)"},
      {name, "Ann\tLee", "the name field has a character that cannot be printed (U+0009)"},
      {name, "Ann\x7FLee", "the name field has a character that cannot be printed (U+007F)"},
      {account, "Ren\xE9", "the account field is not UTF-8 text"},       // Latin-1
      {account, "\xC0\xAF", "the account field is not UTF-8 text"},      // overlong "/"
      {account, "\xED\xA0\x80", "the account field is not UTF-8 text"},  // a surrogate
      {name, "Ann\r\nLee", "the name field has a line break"},
      {name, std::string(256, 'x'), "the name field is longer than 255 characters"},
      {account, "\xE2\x82", "the account field is not UTF-8 text"},  // cut short
  };
  for (const auto& c : cases) {
    const LoanCsv result = readLoanCsv(header + rowWith(c.column, c.value));
    EXPECT_EQ(result.errors, (std::vector<LoanCsvError>{{2, c.message}})) << c.value;
    EXPECT_TRUE(result.booklets.empty()) << c.value;
  }
}

// The errors are in the order the reader gives them, and the vectors are compared in that order.
struct BadFile {
  std::string csv;
  std::vector<LoanCsvError> errors;
};

// A fault in the header ends the reading: under the header that lacks three columns, the row of
// one field adds no error of its own. The UTF-16 text is given its length, 6, because it holds
// zero bytes that would otherwise end the string. In the widest case the header's 6 names and
// mostFields - 6 commas make exactly mostFields fields and pass, while the row's 5 fields and
// mostFields - 4 commas make one too many.
TEST(LoanCsv, BadRowsAndHeadersAreToldWithTheLineTheyStartOn) {
  const BadFile cases[] = {
      {"", {{1, "the file has no header row naming the columns"}}},
      {"\n\r\n,,\n", {{1, "the file has no header row naming the columns"}}},
      {std::string("\xFF\xFE"
                   "n\0a\0",
                   6),
       {{1, "the file is UTF-16 text; save it as UTF-8"}}},
      {"\n\nName,payment,start,notes\nAnn\n",
       {{3, "the header has no column \"account\""},
        {3, "the header has no column \"payments\""},
        {3, "the header has no column \"final\""}}},
      // Saved with another separator: one message, not six missing columns.
      {"name;account;payment;payments;start;final\nAnn;B-2;5;3;02/28/24;4.50\n",
       {{1,
         "the header's columns are separated by semicolons, not commas: save the file as "
         "comma-separated values"}}},
      {"\nname\taccount\tpayment\tpayments\tstart\tfinal\n",
       {{2,
         "the header's columns are separated by tabs, not commas: save the file as "
         "comma-separated values"}}},
      {"name,account,payment,payments,start,final,NAME\n",
       {{1, "the header names the column \"name\" twice"}}},
      {"name,\"account\"x,payment,payments,start,final\n",
       {{1, "text follows the closing quote of a field"}}},
      {header + "Ann Lee,B-2,5,3,02/28/24\n", {{2, "the row has 5 fields; the header has 6"}}},
      {header + "Lee, Ann,B-2,5,3,02/28/24,4.50\n",
       {{2, "the row has 7 fields; the header has 6"}}},
      {header + "\n\nAnn Lee\n", {{4, "the row has 1 field; the header has 6"}}},
      {header + "\"Ann\" Lee,B-2,5,3,02/28/24,4.50\n",
       {{2, "text follows the closing quote of a field"}}},
      {header + "Ann Lee,B-2,5,3,02/28/24,\"4.50\nJohn Smith,A-100,99.99,12,01/15/25,130.25\n",
       {{2, "a quoted field is not closed before the end of the file"}}},
      {header + "\"\n", {{2, "a quoted field is not closed before the end of the file"}}},
      // A spreadsheet's widest sheet, and one field more.
      {header.substr(0, header.size() - 1) + std::string(CsvReader::mostFields - 6, ',') + "\n" +
           "Ann Lee,B-2,5,3,02/28/24" + std::string(CsvReader::mostFields - 4, ',') + "\n",
       {{2, "the row has more than 16,384 fields"}}},
      {std::string(CsvReader::mostFields, ',') + "name,account,payment,payments,start,final\n",
       {{1, "the row has more than 16,384 fields"}}},
      // A column name cut where it is too long to be one of the six.
      {"name" + std::string(300, ' ') + "x,account,payment,payments,start,final\n",
       {{1, "the header has no column \"name\""}}},
  };
  for (const auto& c : cases) {
    const LoanCsv result = readLoanCsv(c.csv);
    EXPECT_EQ(result.errors, c.errors) << c.csv;
    // A fault in the header or in one row is enough to withhold the booklets.
    EXPECT_TRUE(result.booklets.empty()) << c.csv;
  }
}

TEST(LoanCsv, EveryBadRowOfTheFileIsToldAndNoBookletIsGiven) {
  const std::string csv =
      "name,account,payment,payments,start,final,notes\n"
      "John Smith,A-100,99.99,12,01/15/25,130.25,\n"            // 2: good
      "\"Lee, Ann\",B-2,5,0,02/28/24,4.50,\"called\ntwice\"\n"  // 3-4: count
      "\n"                                                      // 5
      ",B-2,five,3,2-28-24,4.50,\n"                             // 6: three faults
      "Ann Lee,B-2,5,3,02/28/24,4.50,\r\n"                      // 7: good
      "Ann Lee,B-2,5,3\r\n"                                     // 8: short
      "Ann Lee,B-2,5,3,02/28/24,\"4.50\n\",\n"                  // 9-10: line break
      "Ann Lee,B-2,5,3,02/30/24,4.50,";                         // 11: date
  const LoanCsv result = readLoanCsv(csv);
  const std::vector<LoanCsvError> expected = {
      {3, "the payments field is less than 1"},
      {6, "the name field is empty"},
      {6, notAnAmount},
      {6, "the start field " + notADate},
      {8, "the row has 4 fields; the header has 7"},
      {9, "the final field is not an amount of money (write it 1234.50, 1,234.50 or $1,234.50)"},
      {11, "the start field is not a day of the calendar"},
  };
  EXPECT_EQ(result.errors, expected);
  EXPECT_TRUE(result.booklets.empty());
}

// The figure the refusal of an amount gives: each cent up to it, and not the
// one after, comes back from single precision, as a coupon prints it.
TEST(LoanCsv, EveryAmountUpToTheMostHeldExactlyComesBackToTheCent) {
  // Stays -1 if no amount is lost, which fails the check at the end: the limit must be the
  // tightest one, not merely low enough.
  long firstLost = -1;
  // Goes one cent past the limit, where the first loss is expected, and stops at the first loss
  // wherever it comes.
  for (long cents = 1; cents <= mostCentsHeldExactly + 1 && firstLost < 0; ++cents) {
    const float held = static_cast<float>(static_cast<double>(cents) / 100.0);
    // 9999 cents are held as about 99.989998, and times 100 that rounds back to 9999. From 131,072
    // up, floats lie 1/64 apart, so the nearest may be more than half a cent away: 131,072.01 is
    // held as 131,072.015625 and comes back as 131,072.02.
    if (std::llround(static_cast<double>(held) * 100.0) != cents) firstLost = cents;
  }
  EXPECT_EQ(firstLost, mostCentsHeldExactly + 1);
}

TEST(LoanCsv, ErrorTextNamesTheFileAndTheLine) {
  EXPECT_EQ(errorText("loans/march.csv", {7, "the payments field is less than 1"}),
            "loans/march.csv:7: the payments field is less than 1");
}

// Each row's address and faults, read with the window's limit.
struct AddressRows {
  // Grows by one for each row that gives a booklet; a row read with another result adds nothing,
  // so positions here count booklets and not lines.
  std::vector<CustomerAddress> addresses;
  std::vector<LoanCsvError> errors;
};

// Unlike readLoanCsv, this keeps what the good rows gave even when other rows have faults.
AddressRows readAddresses(const std::string& bytes, size_t mailingColumns) {
  LoanCsvReader reader(bytesOf(bytes));
  // Set before the first row is read, so that the limit holds for the whole text.
  reader.limitMailingLines(mailingColumns);
  AddressRows rows;
  Booklet booklet;
  // A row that is neither a booklet nor the end is passed over, its faults already added to
  // rows.errors by next. Stopping there would hide the faults of later rows.
  for (;;) {
    const LoanCsvReader::Row row = reader.next(booklet, rows.errors);
    if (row == LoanCsvReader::Row::end) break;
    // The address is the reader's, for the row just read, so it is taken before next is called
    // again.
    if (row == LoanCsvReader::Row::booklet) rows.addresses.push_back(reader.address());
  }
  return rows;
}

TEST(LoanCsvAddress, AnyOfItsColumnsInAnyOrderMatchedAsTheOthersAre) {
  const AddressRows rows = readAddresses(
      " Zip ,name,account,payment,payments,start,final,CITY,address1\n"
      "62704,Ann Smith,A-1,10.00,2,01/15/91,,Springfield,12 Elm St\n"
      ",Bob Jones,B-2,10.00,2,01/15/91,,,\n",
      41);
  EXPECT_TRUE(rows.errors.empty());
  ASSERT_EQ(rows.addresses.size(), 2u);
  // The second address line and the state have no column in this header and come back empty, while
  // the columns that are there land in their own fields whatever their order.
  EXPECT_EQ(rows.addresses[0], (CustomerAddress{"12 Elm St", "", "Springfield", "", "62704"}));
  EXPECT_TRUE(rows.addresses[1].empty());
  // A file without them reads as before, each booklet without an address.
  const AddressRows plain = readAddresses(header + "Ann,A-1,10.00,2,01/15/91,\n", 41);
  EXPECT_TRUE(plain.errors.empty());
  ASSERT_EQ(plain.addresses.size(), 1u);
  EXPECT_TRUE(plain.addresses[0].empty());
}

TEST(LoanCsvAddress, ALineTooLongForTheWindowIsRefusedWithItsRow) {
  const std::string file =
      "name,account,payment,payments,start,final,address1,city,state,zip\n"
      "Ann Smith,A-1,10.00,2,01/15/91,,12 Elm St,Springfield,IL,62704\n"
      "Ann Smith,A-2,10.00,2,01/15/91,,12345678901234567890123456789012,Ely,MN,55731\n"
      "Bartholomew Fitzgerald-Worthington III,A-3,10.00,2,01/15/91,,1 Main,Ely,MN,55731\n"
      "Bartholomew Fitzgerald-Worthington III,A-4,10.00,2,01/15/91,,,,,\n"
      "Ann Smith,A-5,10.00,2,01/15/91,,1 Elm,Springfield Township Of,IL,62704\n";
  // 31 columns (an A4 window): rows 3, 4 and 6 are too long; row 5 has no address.
  const AddressRows narrow = readAddresses(file, 31);
  // Stops the test here if the count is wrong, since the loop below indexes three errors.
  ASSERT_EQ(narrow.errors.size(), 3u);
  const long lines[] = {3, 4, 6};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(narrow.errors[i].line, lines[i]);
    // Looks for part of the message only, because the rest differs from row to row.
    EXPECT_NE(narrow.errors[i].message.find("longer than the 31 an envelope's window shows"),
              std::string::npos)
        << narrow.errors[i].message;
  }
  // The message also gives the line's own length, here the 32 digits of the first address line,
  // one over the limit.
  EXPECT_NE(narrow.errors[0].message.find("32 characters"), std::string::npos);
  // 42 (Letter's): every line fits; without a cover, no limit at all.
  EXPECT_TRUE(readAddresses(file, 42).errors.empty());
  // Zero columns means no limit, not a window that shows nothing.
  EXPECT_TRUE(readAddresses(file, 0).errors.empty());
  // An address field is checked as the name is.
  const AddressRows bad = readAddresses(
      "name,account,payment,payments,start,final,city\nAnn,A-1,10.00,2,01/15/91,,Ely\x01\n", 41);
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_NE(bad.errors[0].message.find("the city field has a character that cannot be printed"),
            std::string::npos)
      << bad.errors[0].message;
}

}  // namespace
}  // namespace kestrano
