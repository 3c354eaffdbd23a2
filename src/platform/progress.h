// Progress of a long run (contours, pockets, sorting, imports) as the core reports it.
#pragma once

// The core says how many objects a run has and how many are done; the desktop program shows a busy
// cursor and the count in the status bar once the run has lasted about half a second, repainting a
// few times a second while input waits. This quiet default shows and logs nothing (headless, tests).
class TProgress {
 public:
  virtual ~TProgress() = default;
  // A run of total objects starts.
  virtual void Begin(int /*total*/) {}
  // done objects of the run are finished; called as often as is convenient, the host throttles.
  virtual void Step(int /*done*/) {}
  // The run is still at work on its current object: a long kernel (the offset of one outline of a
  // hundred thousand segments) says so every few thousand steps, so that the host's cursor and count
  // stay alive although done has not moved.
  virtual void Busy() {}
  // The run ended, however it ended.
  virtual void End() {}
  // Whether the user asked to stop the run (the desktop program's "Storno"); a run that can stop
  // asks now and then and, when told to, leaves everything as it was before it began.
  virtual bool Cancelled() { return false; }
};

// Begin on construction, End on leaving the scope, so that an early return ends the run too.
class TProgressRun {
 public:
  TProgressRun(TProgress& port, int total) : Port(port) { Port.Begin(total); }
  ~TProgressRun() { Port.End(); }
  TProgressRun(const TProgressRun&) = delete;
  TProgressRun& operator=(const TProgressRun&) = delete;
  void Step(int done) { Port.Step(done); }
  bool Cancelled() { return Port.Cancelled(); }

 private:
  TProgress& Port;
};
