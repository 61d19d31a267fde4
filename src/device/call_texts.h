#pragma once
// What the call list and the call page say of one call: its duration, which
// way it went and what kind of call it was, in the user's language. Shared by
// the rows of the list and the HTML page, so both say the same.

#include <devicekit/devicekit.h>
#include <wx/string.h>

// "m:ss" below an hour, "h:mm:ss" from an hour on; empty for a negative
// duration, which no real call has.
wxString CallDurationText(int seconds);

// "Outgoing" for a call the user made, "Incoming" for one taken, "Missed"
// for one neither made nor taken.
wxString CallDirectionText(const HandoverCall& call);

// The kind of call ("Phone", "FaceTime Video", "FaceTime Audio") translated;
// a kind the program does not know stays as the library gave it.
wxString CallKindText(const char* kind);

// Who the call was with: the contact's name, or the number when no contact
// has it.
wxString CallPartyText(const HandoverCall& call);
