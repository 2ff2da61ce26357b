// The timing input library: timer types, timer-line parsers, the timing event
// queue and the timing logs.
