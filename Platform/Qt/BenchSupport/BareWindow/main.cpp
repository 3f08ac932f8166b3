// The baseline of the start-up benchmark: a bare Qt program that shows one empty window of the main window's
// size and says "shown" on its standard output once the window has been painted, then ends.
#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

class CBareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (mShown) return;
    mShown = true;
    std::puts("shown");
    std::fflush(stdout);
    QApplication::quit();
  }

 private:
  bool mShown = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CBareWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.resize(575, 440);
  window.show();
  return QApplication::exec();
}
