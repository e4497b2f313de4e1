// Build tool: draws the textures the SuperText's texture browser offers
// ("bmbrush" beside the program) and writes them as BMP files. Every texture
// is made from periodic functions, so its tiles join without a seam.
//
//   tagora_mktex OUTPUT_FOLDER

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

// One full turn in radians. sin(Tau * k * u) with a whole number k repeats over u from 0 to 1, so
// the left and right edges of a texture meet.
constexpr double Tau = 2 * std::numbers::pi;

// A lattice value in [0, 1) from a small integer hash; the lattice repeats
// every period cells, so the noise tiles.
double Lattice(int x, int y, int period, unsigned seed) {
  // Wraps the cell into [0, period) for negative numbers too: for x = -1 and period 4, -1 % 4 is
  // -1, plus 4 is 3. x = period wraps to 0, so the last cell blends into the first.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits divided by 65536 give a value from 0 to 65535/65536, never 1.
  return double((h ^ (h >> 16)) & 0xFFFF) / 65536.0;
}

double Smooth(double t) {
  // Smoothstep: 0 gives 0, 0.5 gives 0.5 and 1 gives 1, with zero slope at both ends, so
  // neighbouring cells join without creases.
  return t * t * (3 - 2 * t);
}

// Tileable value noise at (u, v) in [0, 1) with period cells across.
double Noise(double u, double v, int period, unsigned seed) {
  // The cell and the position inside it. For example, u = 0.3 with period 4 gives x = 1.2, cell 1
  // and fx = Smooth(0.2) = 0.104.
  const double x = u * period, y = v * period;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = Smooth(x - x0), fy = Smooth(y - y0);
  const double a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
  const double c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
  // Bilinear blend of the four corner values, weighted by the smoothed position inside the cell.
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// Several octaves of noise, in [0, 1).
double Turbulence(double u, double v, unsigned seed) {
  // Periods 4, 8, 16 and 32 with weights 0.5, 0.25, 0.125 and 0.0625, which total 0.9375; dividing
  // by the total keeps the result in [0, 1). Each octave gets its own seed.
  double sum = 0, weight = 0.5, total = 0;
  for (int period = 4; period <= 32; period *= 2, weight /= 2) {
    sum += weight * Noise(u, v, period, seed + unsigned(period));
    total += weight;
  }
  return sum / total;
}

QRgb Mix(QRgb a, QRgb b, double t) {
  // Clamped because some callers go past 1: Canvas adds up to 0.3 of noise to a weave of up to
  // 0.75.
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

struct TTexture {
  const char* Name;
  int Size;
  std::function<QRgb(double u, double v)> Colour; // u, v in [0, 1)
};

const TTexture Textures[] = {
    {"Marble", 96,
     [](double u, double v) {
       const double t = std::sin(Tau * (u + v) + 6 * Turbulence(u, v, 11));
       // The power of 0.35 lifts small values sharply, for example |t| = 0.1 gives about 0.45, so
       // the light colour stays only in thin veins where t is near 0.
       return Mix(qRgb(236, 232, 226), qRgb(96, 104, 122), std::pow(std::abs(t), 0.35));
     }},
    {"Wood", 96,
     [](double u, double v) {
       const double rings = 6 * v + 3 * Turbulence(u, v, 23) + std::sin(Tau * u) * 0.4;
       const double t = 0.5 - 0.5 * std::cos(Tau * rings);
       return Mix(qRgb(196, 136, 74), qRgb(128, 78, 36), std::pow(t, 3));
     }},
    {"Bricks", 64,
     [](double u, double v) {
       // Four rows of two bricks across, with odd rows shifted half a brick. Four rows keep the
       // shift alternating across the top and bottom edges. Mortar is the first 4% of each brick's
       // width and the first 8% of each row's height.
       const int row = int(v * 4);
       const double x = u * 2 + (row % 2) * 0.5;
       const double fx = x - std::floor(x), fy = v * 4 - row;
       if (fx < 0.04 || fy < 0.08) return qRgb(214, 208, 196); // mortar
       return Mix(qRgb(170, 60, 40), qRgb(120, 40, 30), Turbulence(u, v, 31));
     }},
    {"Canvas", 32,
     [](double u, double v) {
       const double weave = 0.5 + 0.25 * std::sin(Tau * 8 * u) * std::sin(Tau * 8 * v);
       return Mix(qRgb(232, 222, 196), qRgb(176, 160, 124), weave + 0.3 * Noise(u, v, 16, 41));
     }},
    {"Waves", 64,
     [](double u, double v) {
       const double t = 0.5 + 0.5 * std::sin(Tau * (3 * v + 0.3 * std::sin(Tau * 2 * u)));
       return Mix(qRgb(20, 70, 160), qRgb(90, 190, 230), t);
     }},
    {"Gold", 64,
     [](double u, double v) {
       const double shine = 0.5 + 0.5 * std::sin(Tau * (u - v) * 2);
       return Mix(qRgb(150, 100, 20), qRgb(255, 220, 110),
                  0.6 * shine + 0.4 * Turbulence(u, v, 53));
     }},
    {"Checks", 32,
     [](double u, double v) {
       // Four by four squares that alternate in colour, so the pattern repeats at the edges.
       return (int(u * 4) + int(v * 4)) % 2 ? qRgb(200, 30, 40) : qRgb(250, 245, 235);
     }},
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tagora_mktex OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  for (const TTexture& t : Textures) {
    // Pixel x maps to u = x / Size, which is below 1, so the last column does not repeat the first
    // column of the next tile.
    QImage img(t.Size, t.Size, QImage::Format_RGB32);
    for (int y = 0; y < t.Size; ++y)
      for (int x = 0; x < t.Size; ++x)
        img.setPixel(x, y, t.Colour(double(x) / t.Size, double(y) / t.Size));
    const QString file = out.filePath(QString::fromLatin1(t.Name) + QStringLiteral(".bmp"));
    // Converted to 24-bit RGB before it is saved as BMP.
    if (!img.convertToFormat(QImage::Format_RGB888).save(file, "BMP")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
