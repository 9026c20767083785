// A late-bound client of ravlin: classes created by ProgID, properties reached by name through the
// type library. Prints one line per check; the exit code is the number of failed checks.
var failed = 0;
function check(passed, what) {
  WScript.Echo((passed ? "ok: " : "FAILED: ") + what);
  if (!passed) failed++;
}

var timer = new ActiveXObject("ravlin.CTimer");
var subclass = new ActiveXObject("ravlin.GSubclass");
check(timer.Interval === 0, "a new timer is stopped");
check(typeof timer.Item === "undefined", "a new timer's Item is empty");

timer.Item = "note";
check(timer.Item === "note", "Item keeps a text");
timer.Item = 12.5;
check(timer.Item === 12.5, "Item keeps a number");
timer.Item = subclass;
check(timer.Item.CurrentMessage === 0, "Item keeps an object");

timer.Interval = 250;
check(timer.Interval === 250, "Interval starts the timer");
timer.Interval = 250;
check(timer.Interval === 250, "the same Interval again");
timer.Interval = -4;
check(timer.Interval === 0, "a negative Interval stops the timer");
timer.Interval = 0;
check(timer.Interval === 0, "Interval 0 on a stopped timer");

var second = new ActiveXObject("ravlin.CTimer");
check(second.Interval === 0 && timer.Item !== second.Item, "each timer is its own object");
check(subclass.CurrentMessage === 0, "no dispatch yet");

WScript.Quit(failed);
