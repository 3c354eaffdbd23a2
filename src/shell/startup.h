// Start-up and shutdown of the editor, shared by the desktop program and quillmark-cli.
#pragma once
#include <string>

// The program version and build identifier as the start line and the log file name show them.
std::string ProgramVersion();

// Brings the editor up to the point where the main window is shown: a fresh run state (the host's
// ports and log echo stay), the log ring and its date line, the program folder (homeOption as
// --home gives it, see ChooseProgramFolder) created and filled with missing defaults, the start
// and system lines, the command table with ComSet.cfg, the settings' defaults, the command state,
// the polyline builder, the material list and tool library with "ToolLib.klf", the layer tools, the
// layer panel and the "Style" file. False with a reason (also logged)
// when there is no usable program folder; the run should then end.
bool StartUp(const std::string& homeOption, std::string& error);

// The main window's first show: the tool types are set up and "TTypeDef.ktf" read, Default.cfg is read and the program font applied; a drawing named
// by parameter (the first program parameter, empty when none) is opened after it, so that the
// drawing's settings win; otherwise the file history is read (unless parameter is exactly "debug"),
// the marker "firstrun" is deleted and the first-run wizard shown when the marker exists, the
// new-drawing wizard shown when Glob.ShowNewFileDg is on, with offerRecovery (the desktop program)
// the recovery files are offered back, and the limits framed; last the plug-in is loaded
// (shell/plugin_loader.h). The start-up ends with "System init End" and the log stops being flushed
// after every entry.
void FirstShow(const std::string& parameter, bool offerRecovery = false);

// The start-up timer's last step: the program folder's "vernews.txt", when there is one, shown once
// as read-only text and then removed.
void ShowVersionNews();

// Releases the plug-in, frees the undo ring, the drawing, the scratch lists and the builder buffer,
// writes "ToolLib.klf" and "TTypeDef.ktf", the file
// history (after the file's own entries when it was not read at start-up), removes this run's
// recovery file (a clean exit), logs "Quillmark END" and saves the log. False when the log file could not be written (LastLogLine says why).
bool ShutDown();
