// The drawing area driven as a user drives it: the start-up framing, the wheel, the middle-button
// drag, the view keys, the pointer's coordinates and the painted picture.
#include "ui/drawing_area.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "shell/startup.h"
#include "ui/main_window.h"
#include "ui/qt_canvas.h"
#include "ui_tests.h"
#include "view/overlay.h"
#include "view/view_transform.h"
#include "view/zoom.h"

class TDrawingAreaTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void startUpMaximisesAndFramesTheLimits();
  void wheelZoomsAboutThePointer();
  void middleDragMovesThePictureByTheDrag();
  void viewKeysDoWhatTheirMenuItemsSay();
  void pointerShowsItsCoordinates();
  void areaPaintsTheDrawingAndTheCrosshair();
  void onePixelPensAreOneDevicePixelAtAnyScale();

 private:
  TDrawingArea* Area() const { return Window->DrawingArea(); }
  // The drawing point under a pixel of the area.
  static Osy Under(QPoint pixel) { return PixelToWorld(TPixelPt{pixel.x(), pixel.y()}); }
  void Wheel(QPoint at, int delta) {
    QWheelEvent event(at, Area()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Area(), &event);
  }

  std::unique_ptr<QTemporaryDir> Home;
  std::unique_ptr<TMainWindow> Window;
};

void TDrawingAreaTest::init() {
  Home = std::make_unique<QTemporaryDir>();
  QVERIFY(Home->isValid());
  std::string error;
  QVERIFY2(StartUp(Home->path().toStdString(), error), error.c_str());
  Window = std::make_unique<TMainWindow>();
  QSignalSpy started(Window.get(), &TMainWindow::StartUpFinished);
  Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  QVERIFY(started.wait(2000));
}

void TDrawingAreaTest::cleanup() {
  Window.reset();
  ShutDown();
  Home.reset();
}

void TDrawingAreaTest::startUpMaximisesAndFramesTheLimits() {
  QVERIFY(Window->isMaximized());
  QCOMPARE(int(Glob.Okno.x), Area()->width());
  QCOMPARE(int(Glob.Okno.y), Area()->height());
  Osy min, max;
  VisibleWindow(min, max);
  QVERIFY(min.x <= Glob.MinLim.x && min.y <= Glob.MinLim.y);
  QVERIFY(max.x >= Glob.MaxLim.x && max.y >= Glob.MaxLim.y);
  QCOMPARE(int(Glob.ZoomIndex), 0);
}

// Without ZoomCenter the point under the pointer stays under it.
void TDrawingAreaTest::wheelZoomsAboutThePointer() {
  const QPoint at(300, 200);
  const Osy before = Under(at);
  const Extended scale = Glob.BoduNaMm;
  Wheel(at, 120);
  QVERIFY(Glob.BoduNaMm > scale * 1.49L);
  QCOMPARE(int(Glob.ZoomIndex), 4);
  QVERIFY(fabsl(Under(at).x - before.x) < 1e-9L && fabsl(Under(at).y - before.y) < 1e-9L);
  Wheel(at, 60);  // half a notch waits for the other half
  QCOMPARE(int(Glob.ZoomIndex), 4);
  Wheel(at, -120);  // back: the opposite turn drops the half notch
  QCOMPARE(int(Glob.ZoomIndex), 0);
  QCOMPARE(Glob.BoduNaMm, scale);
}

// While the button is held the kept picture follows the pointer (the view itself moves on release).
void TDrawingAreaTest::middleDragMovesThePictureByTheDrag() {
  Glob.TabLayer[LayerOrig].Show = true;
  Glob.TabLayer[LayerOrig].Color = 0xFFFFFF;
  Adr line = NewRecord(OffPlineFirstSeg + PlineSegSize, KindPline, LayerOrig);
  PutOsy(line + OffPlineStart, Under(QPoint(0, 60)));
  PutSeg(line + OffPlineFirstSeg, Under(QPoint(150, 60)), 0);
  LinkRec(line, MainVars.DataStart, MainVars.DataEnd);
  MainVars.Ports.Ui->Redraw();
  const QImage before = Area()->grab().toImage();
  const Osy grabbed = Under(QPoint(100, 100));
  const Osy viewMin = Glob.ZoomMin;
  QTest::mousePress(Area(), Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(Area(), QPoint(160, 130));
  const QImage during = Area()->grab().toImage();
  QCOMPARE(Glob.ZoomMin.x, viewMin.x);
  QCOMPARE(during.pixel(60 + 40, 30 + 60), qRgb(255, 255, 255));  // the line's pixel (40, 60), moved
  QVERIFY(before.pixel(40, 60) == qRgb(255, 255, 255) && before.pixel(100, 90) != qRgb(255, 255, 255));
  QTest::mouseRelease(Area(), Qt::MiddleButton, Qt::NoModifier, QPoint(160, 130));
  const Osy now = Under(QPoint(160, 130));
  QVERIFY(fabsl(now.x - grabbed.x) < 1e-9L && fabsl(now.y - grabbed.y) < 1e-9L);
}

void TDrawingAreaTest::viewKeysDoWhatTheirMenuItemsSay() {
  QTest::mouseMove(Area(), QPoint(200, 150));
  QTest::keyClick(Window.get(), Qt::Key_F2);
  QCOMPARE(int(Glob.ZoomIndex), 4);
  QTest::keyClick(Window.get(), Qt::Key_F3);
  QCOMPARE(int(Glob.ZoomIndex), 0);
  const Osy min = Glob.ZoomMin, max = Glob.ZoomMax;
  QTest::keyClick(Window.get(), Qt::Key_Right);
  QVERIFY(fabsl(Glob.ZoomMin.x - (min.x + Glob.PanRatio * (max.x - min.x))) < 1e-9L);
  QTest::keyClick(Window.get(), Qt::Key_Left);
  QVERIFY(fabsl(Glob.ZoomMin.x - min.x) < 1e-9L);
  QTest::keyClick(Window.get(), Qt::Key_F2);
  QTest::keyClick(Window.get(), Qt::Key_F5);
  QCOMPARE(int(Glob.ZoomIndex), 0);
  QCOMPARE(Glob.ZoomMin.x, min.x);
  QTest::keyClick(Window.get(), Qt::Key_F4);  // nothing drawn: the limits again
  QCOMPARE(Glob.ZoomMin.x, min.x);
  QTest::keyClick(Window.get(), Qt::Key_W, Qt::ControlModifier);
  QCOMPARE(MainVars.Command[0], std::string("ZOOMW"));
  QTest::keyClicks(Window.get(), "10 10");
  QTest::keyClick(Window.get(), Qt::Key_Return);
  QTest::keyClicks(Window.get(), "50 30");
  QTest::keyClick(Window.get(), Qt::Key_Return);
  QCOMPARE(Glob.ZoomMin.x, Extended(10));
  QCOMPARE(Glob.ZoomMin.y, Extended(10));
  QCOMPARE(int(Glob.ZoomIndex), 4);
}

void TDrawingAreaTest::pointerShowsItsCoordinates() {
  const QPoint bottomLeft(0, Area()->height() - 1);
  QTest::mouseMove(Area(), bottomLeft);
  const QString shown = Window->findChild<QLabel*>("LabelCoord")->text();
  const Osy p = Under(bottomLeft);
  QCOMPARE(shown, QString::fromStdString(DecNumText(p.x) + "  " + DecNumText(p.y)));
  QCOMPARE(p.x, Glob.ZoomMin.x);
}

// The line on its row in its colour; a pointer move adds the crosshair over the kept picture.
void TDrawingAreaTest::areaPaintsTheDrawingAndTheCrosshair() {
  Glob.TabLayer[LayerOrig].Show = true;
  Glob.TabLayer[LayerOrig].Color = 0xFFFFFF;
  Adr line = NewRecord(OffPlineFirstSeg + PlineSegSize, KindPline, LayerOrig);
  PutOsy(line + OffPlineStart, Osy{0, 100});
  PutSeg(line + OffPlineFirstSeg, Osy{300, 100}, 0);
  LinkRec(line, MainVars.DataStart, MainVars.DataEnd);
  MainVars.Ports.Ui->Redraw();
  int row = 0;
  QVERIFY(PixelRow(100, row));
  QImage picture = Area()->grab().toImage();
  QCOMPARE(picture.pixel(50, row), qRgb(255, 255, 255));

  Glob.CursorType = 1;
  Glob.CrossHairColor = 0x00FF00;
  QTest::mouseMove(Area(), QPoint(70, 40));
  picture = Area()->grab().toImage();
  QCOMPARE(picture.pixel(70, 10), qRgb(0, 255, 0));
  QCOMPARE(picture.pixel(10, 40), qRgb(0, 255, 0));
  QCOMPARE(picture.pixel(50, row), qRgb(255, 255, 255));
}

int RunDrawingAreaTests(int argc, char** argv) {
  TDrawingAreaTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "drawing_area_test.moc"

// A one-pixel pen lights exactly one row of device pixels, fully, at 100, 150 and 200 % scaling,
// antialiased or not: lines stay sharp and thin on high-density screens.
void TDrawingAreaTest::onePixelPensAreOneDevicePixelAtAnyScale() {
  for (const bool antialias : {true, false}) {
    Glob.Antialias = antialias;
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
      QImage image(QSize(40, 40) * ratio, QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::black);
      QPainter painter(&image);
      TQtPictureCache pictures;
      {
        TQtCanvas canvas(painter, pictures);
        canvas.BeginFrame();
        canvas.SetPen(0xFFFFFF, 1, 1);
        canvas.Line(TPixelPt{5, 20}, TPixelPt{35, 20});
        canvas.EndFrame();
      }
      painter.end();
      const int column = int(20 * ratio);
      int lit = 0, full = 0;
      for (int y = 0; y < image.height(); ++y) {
        const int grey = qGray(image.pixel(column, y));
        lit += grey > 0;
        full += grey == 255;
      }
      const QByteArray what = QString("ratio %1, antialias %2").arg(ratio).arg(antialias).toUtf8();
      QVERIFY2(lit == 1 && full == 1, what.constData());
    }
  }
}

