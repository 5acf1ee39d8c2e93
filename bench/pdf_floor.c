/* The floor for a PDF of printer pages: the same pages of text (pages end
   at a form feed, or after LINES_PER_PAGE lines), at 10 characters and 6
   lines to the inch, written as plainly as a PDF can be (the standard
   Courier font, content streams uncompressed, no subset, no glyph of our
   own), in one write and one fdatasync.
   usage: pdf_floor TEXT LINES_PER_PAGE OUT.pdf */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char* out;
static size_t used, room;
static size_t* offsets;
static int objects, objectRoom;

static void put(const char* bytes, size_t n) {
  if (used + n > room) {
    room = (used + n) * 2;
    out = realloc(out, room);
  }
  memcpy(out + used, bytes, n);
  used += n;
}
static void puts_(const char* text) {
  put(text, strlen(text));
}
static int object(void) {
  if (objects + 1 >= objectRoom) {
    objectRoom = objectRoom ? objectRoom * 2 : 1024;
    offsets = realloc(offsets, (size_t)objectRoom * sizeof *offsets);
  }
  offsets[++objects] = used;
  char head[32];
  snprintf(head, sizeof head, "%d 0 obj\n", objects);
  puts_(head);
  return objects;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  FILE* in = fopen(argv[1], "rb");
  if (!in) return 1;
  fseek(in, 0, SEEK_END);
  long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  char* raw = malloc((size_t)size + 1);
  if (fread(raw, 1, (size_t)size, in) != (size_t)size) return 1;
  fclose(in);
  const int lines = atoi(argv[2]);
  const double height = lines * 12.0;

  puts_("%PDF-1.4\n");
  object(); /* 1: catalog, written at the end's numbers */
  puts_("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  object(); /* 2: pages, its kids after the page objects */
  size_t pagesAt = offsets[2];
  (void)pagesAt;
  puts_("<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"); /* replaced below */
  object();                                                /* 3: font */
  puts_(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\nendobj\n");

  int* pages = NULL;
  int pageCount = 0, pageRoom = 0;
  char* content = malloc(1 << 20);
  size_t contentRoom = 1 << 20;
  long at = 0;
  while (at < size) {
    size_t c = 0;
    c += (size_t)snprintf(content + c, contentRoom - c, "BT /F 12 Tf 12 TL 18 %.1f Td\n",
                          height - 9);
    for (int line = 0; line < lines && at < size; ++line) {
      if (raw[at] == '\f') {
        ++at;
        break;
      }
      long end = at;
      while (end < size && raw[end] != '\n' && raw[end] != '\f') ++end;
      if (c + (size_t)(end - at) * 2 + 64 > contentRoom) {
        contentRoom *= 2;
        content = realloc(content, contentRoom);
      }
      content[c++] = '(';
      for (long i = at; i < end; ++i) {
        char ch = raw[i];
        if (ch == '\r') continue;
        if (ch == '(' || ch == ')' || ch == '\\') content[c++] = '\\';
        content[c++] = ch;
      }
      memcpy(content + c, ") '\n", 4);
      c += 4;
      at = end < size && raw[end] == '\n' ? end + 1 : end;
    }
    c += (size_t)snprintf(content + c, contentRoom - c, "ET\n");
    int stream = object();
    char head[64];
    snprintf(head, sizeof head, "<< /Length %zu >>\nstream\n", c);
    puts_(head);
    put(content, c);
    puts_("\nendstream\nendobj\n");
    if (pageCount == pageRoom) {
      pageRoom = pageRoom ? pageRoom * 2 : 256;
      pages = realloc(pages, (size_t)pageRoom * sizeof *pages);
    }
    pages[pageCount++] = object();
    char page[160];
    snprintf(page, sizeof page,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 %.0f] /Resources << /Font << /F 3 0 "
             "R >> >> "
             "/Contents %d 0 R >>\nendobj\n",
             height, stream);
    puts_(page);
  }
  /* The page tree again, as a later object that the cross-reference table names for 2. */
  offsets[2] = used;
  puts_("2 0 obj\n<< /Type /Pages /Kids [");
  char number[32];
  for (int i = 0; i < pageCount; ++i) {
    snprintf(number, sizeof number, "%d 0 R ", pages[i]);
    puts_(number);
  }
  snprintf(number, sizeof number, "] /Count %d >>\nendobj\n", pageCount);
  puts_(number);
  size_t table = used;
  snprintf(number, sizeof number, "xref\n0 %d\n", objects + 1);
  puts_(number);
  puts_("0000000000 65535 f \n");
  for (int i = 1; i <= objects; ++i) {
    char entry[24];
    snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[i]);
    puts_(entry);
  }
  char trailer[96];
  snprintf(trailer, sizeof trailer,
           "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%zu\n%%%%EOF\n", objects + 1, table);
  puts_(trailer);

  int fd = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  size_t done = 0;
  while (done < used) {
    ssize_t n = write(fd, out + done, used - done);
    if (n <= 0) return 1;
    done += (size_t)n;
  }
  return fdatasync(fd) != 0 || close(fd) != 0;
}
