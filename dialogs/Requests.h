// Requests from the panel and the dialogs to the engine.
//
// The engine serves one request at a time through the request word. A request
// made while the word still holds another one (a save in progress, a stroke
// being painted) waits here, on the main thread, until the word is idle
// again, instead of replacing the earlier request: nothing the user asked for
// is dropped. Requests are served in the order they were made.
#pragma once

#include <functional>

// Stores the request's values (storeValues, may be empty) and then the
// request code, at once when the engine is idle, otherwise as soon as it is.
void postRequest(int code, std::function<void()> storeValues = {});
// Stores values for the engine's next requests in turn with the requests
// that wait: at once when nothing waits and the engine is idle, otherwise
// after the waiting requests have gone out. No request follows.
void postValues(std::function<void()> storeValues);
// Serves waiting requests while the engine is idle (the panel's idle handler
// and a timer call it).
void serveRequests();
// True while a request waits.
bool requestsWaiting();
// Drops every waiting request (tests).
void dropWaitingRequests();
