#pragma once

// The commands the program sends to the instrument; each goes out followed by
// one carriage return (DeviceLinkProtocol::SendCommand adds it).
namespace instrument::commands {

inline constexpr char AliveTest[] = "?";                  // answered with "?" or a code
inline constexpr char Status[] = "status";                // a code and the fault list
inline constexpr char Headrest[] = "headrest";            // 80, 81 or 82
inline constexpr char Measure[] = "remotemeas";           // last reading of a run: then home
inline constexpr char MeasureNoHome[] = "remotemeasnohome";
inline constexpr char HomePosition[] = "homepos";         // 93
inline constexpr char Pachymeter[] = "remotepachy";       // 50, then 51 and the record
inline constexpr char StopPachymeter[] = "";              // a carriage return alone: 52
inline constexpr char CleaningPosition[] = "cleaningpos"; // 92
inline constexpr char DemoPuff[] = "demopuff";            // 83

// The start-up handshake; its answers are plain texts, matched as written.
inline constexpr char EnterCalibrationMode[] = "entercalmode"; // "entercalmode received"
inline constexpr char SystemInformation[] = "sys";             // a line holding "UnitCode:"
// Sets the unit code for operation from the PC; a service command, so it is
// never shown or written to a log by the program.
inline constexpr char SetPcUnitCode[] = "jqkoqila desvl";      // "1-VTN"
inline constexpr char Reset[] = "reset";                       // "Code,40"
inline constexpr char LampOff[] = "turnoff ccfl";              // "CCFL is Off"
inline constexpr char ExitCalibrationMode[] = "exitcalmode";   // "exitcalmode received"

}  // namespace instrument::commands
