/*
 * Recognises placeable WMF, plain WMF and EMF files by their headers, reads their size in inches,
 * and converts them to SVG with libwmf or emf2svg. MetafileToSvg runs the conversion in a forked
 * child with CPU and address-space limits. It reads the SVG back through a pipe under a
 * five-second deadline and a 32 MiB cap. Every failure gives an empty byte array.
 */
#include "platform/Metafile.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace {

// Limits of one conversion.
constexpr int ConversionMilliseconds = 5000;
constexpr qint64 MaxSvgBytes = qint64(32) * 1024 * 1024;
constexpr rlim_t ChildAddressSpace = rlim_t(1) << 30;

// These readers do no bounds check; each caller keeps its offsets inside the length that
// MetafileKindOf has already checked.
quint32 Le32(const QByteArray& b, int at) {
  const auto* u = reinterpret_cast<const uchar*>(b.constData()) + at;
  return quint32(u[0] | (u[1] << 8) | (u[2] << 16) | (quint32(u[3]) << 24));
}
int Le16(const QByteArray& b, int at) {
  const auto* u = reinterpret_cast<const uchar*>(b.constData()) + at;
  return u[0] | (u[1] << 8);
}
qint32 Se32(const QByteArray& b, int at) {
  return qint32(Le32(b, at));
}
qint16 Se16(const QByteArray& b, int at) {
  return qint16(Le16(b, at));
}

QByteArray WmfToSvg(const QByteArray& file) {
  wmfAPI* api = nullptr;
  wmfAPI_Options options;
  memset(&options, 0, sizeof options);
  options.function = wmf_svg_function;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return {};
  }
  QByteArray result;
  QByteArray input = file; // libwmf wants a writable pointer; it only reads
  input.detach();
  wmfD_Rect box;
  unsigned int width = 0, height = 0;
  // Each step runs only after the previous one succeeds. A size of zero or above 100000 at 72 per
  // inch is refused before any output stream is made.
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), long(input.size())) ==
          wmf_E_None &&
      wmf_scan(api, 0, &box) == wmf_E_None &&
      wmf_display_size(api, &width, &height, 72, 72) == wmf_E_None && width > 0 && height > 0 &&
      width <= 100000 && height <= 100000) {
    wmf_svg_t* svg = WMF_SVG_GetData(api);
    svg->out = wmf_stream_create(api, nullptr);
    svg->Description = const_cast<char*>("picture");
    svg->bbox = box;
    svg->width = width;
    svg->height = height;
    svg->flags |= WMF_SVG_INLINE_IMAGES;
    const bool played = wmf_play(api, 0, &box) == wmf_E_None;
    char* text = nullptr;
    unsigned long length = 0;
    // Destroying the stream hands back its text and length even when play failed, so the buffer is
    // freed either way.
    wmf_stream_destroy(api, svg->out, &text, &length);
    if (played && text) result = QByteArray(text, qsizetype(length));
    if (text) wmf_free(api, text);
  }
  wmf_api_destroy(api);
  return result;
}

QByteArray EmfToSvg(const QByteArray& file) {
  generatorOptions options;
  memset(&options, 0, sizeof options);
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  options.emfplus = true;
  QByteArray input = file;
  input.detach();
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(input.data(), size_t(input.size()), &out, &length, &options);
  QByteArray result;
  if (ok && out) result = QByteArray(out, qsizetype(length));
  free(out);
  return result;
}

bool WriteAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    // Writes in chunks of at most 64 KiB and retries on EINTR; a zero or failing write returns
    // false.
    const ssize_t n = write(fd, data, size_t(qMin<qint64>(size, 1 << 16)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

} // namespace

TMetafileKind MetafileKindOf(const QByteArray& file) {
  // Each test first checks that the file is long enough for every offset it reads, so shorter
  // input falls to the next test or to mkNone.
  if (file.size() >= 22 && Le32(file, 0) == 0x9AC6CDD7u) return TMetafileKind::mkPlaceableWmf;
  if (file.size() >= 88 && Le32(file, 0) == 1 && Le32(file, 40) == 0x464D4520u)
    return TMetafileKind::mkEmf;
  if (file.size() >= 18 && (Le16(file, 0) == 1 || Le16(file, 0) == 2) && Le16(file, 2) == 9)
    return TMetafileKind::mkWmf;
  return TMetafileKind::mkNone;
}

QSizeF MetafileInches(const QByteArray& file) {
  QSizeF size;
  switch (MetafileKindOf(file)) {
  case TMetafileKind::mkPlaceableWmf: {
    // For a placeable file, the width is Se16 at 10 minus Se16 at 6, over the units per inch, so
    // 2880 units at 1440 per inch gives 2 inches. A zero or negative unit count leaves the size
    // empty.
    const int inch = Le16(file, 14);
    if (inch > 0)
      size = QSizeF(double(Se16(file, 10) - Se16(file, 6)) / inch,
                    double(Se16(file, 12) - Se16(file, 8)) / inch);
    break;
  }
  case TMetafileKind::mkEmf:
    // The frame, in hundredths of a millimetre.
    size = QSizeF((double(Se32(file, 32)) - Se32(file, 24)) / 2540.0,
                  (double(Se32(file, 36)) - Se32(file, 28)) / 2540.0);
    break;
  default:
    break;
  }
  // Written as a negation so that NaN also gives an empty size, along with negative, zero and
  // 1000-inch or larger sizes.
  if (!(size.width() > 0 && size.height() > 0 && size.width() < 1000 && size.height() < 1000))
    return {};
  return size;
}

QByteArray MetafileToSvgInProcess(const QByteArray& file) {
  switch (MetafileKindOf(file)) {
  case TMetafileKind::mkPlaceableWmf:
  case TMetafileKind::mkWmf:
    return WmfToSvg(file);
  case TMetafileKind::mkEmf:
    return EmfToSvg(file);
  default:
    return {};
  }
}

QByteArray MetafileToSvg(const QByteArray& file) {
  if (MetafileKindOf(file) == TMetafileKind::mkNone) return {};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    // The child: convert, write the result, leave without running any of the
    // parent's exit handlers.
    close(fds[0]);
    // RLIMIT_CPU counts whole seconds of CPU time, and the kernel signals the child when it
    // exceeds that.
    const rlimit cpu{ConversionMilliseconds / 1000, ConversionMilliseconds / 1000};
    setrlimit(RLIMIT_CPU, &cpu);
    // AddressSanitizer reserves far more address space than this limit allows, so the cap is
    // skipped under it.
    if (!UnderSanitizer()) {
      // What the program already maps, plus the conversion's share.
      rlim_t mapped = 0;
      if (FILE* statm = fopen("/proc/self/statm", "r")) {
        unsigned long pages = 0;
        // The first field of statm is the total program size in pages, so the limit is the current
        // size plus 1 GiB.
        if (fscanf(statm, "%lu", &pages) == 1) mapped = rlim_t(pages) * rlim_t(getpagesize());
        fclose(statm);
      }
      const rlimit memory{mapped + ChildAddressSpace, mapped + ChildAddressSpace};
      setrlimit(RLIMIT_AS, &memory);
    }
    const QByteArray svg = MetafileToSvgInProcess(file);
    const bool ok = !svg.isEmpty() && WriteAll(fds[1], svg.constData(), svg.size());
    // _exit skips the atexit handlers and stdio flushing inherited from the parent; a nonzero code
    // marks an empty or unwritten result.
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  QByteArray svg;
  bool failed = false;
  QElapsedTimer timer;
  timer.start();
  char buffer[1 << 16];
  for (;;) {
    const qint64 left = ConversionMilliseconds - timer.elapsed();
    if (left <= 0) {
      failed = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      failed = true;
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    if (svg.size() + n > MaxSvgBytes) {
      failed = true;
      break;
    }
    svg.append(buffer, n);
  }
  close(fds[0]);
  // After a timeout or overflow the child may still be running, so it is killed before the wait.
  if (failed) kill(pid, SIGKILL);
  int status = 0;
  // Waiting always reaps the child. Only a normal exit with code 0 counts as success.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return svg;
}
