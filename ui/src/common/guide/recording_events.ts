import { captured_event as event, type CapturedEvent } from './capture_event';
import { is_kept_time, VIRTUAL_FRAME, type RecordingInput } from './recording_input';

// Key logs of this build name modifiers in words ("Ctrl+Alt+Super+Shift+K"); logs kept by earlier
// builds drew them as glyphs, and a recording made then still reads as its keys.
const MODIFIER_SYMBOLS = /[⌘⌥⌃⇧]/;
const MODIFIER_WORDS = /^(?:ctrl|alt|super|shift|cmd|option|meta|win)\b/i;
const SPECIAL_KEYS = /^(?:enter|return|↩|⏎|tab|⇥|esc|escape|⎋|space|␣|backspace|delete|⌫|⌦|up|down|left|right|[←↑→↓]|home|end|page ?up|page ?down|f\d{1,2})$/i;

/** A key label that names a key press rather than typed text. */
export function is_key_label(label: string): boolean {
  return MODIFIER_SYMBOLS.test(label) || MODIFIER_WORDS.test(label) || SPECIAL_KEYS.test(label);
}

/** The clicks and keys of a recording at kept times, as capture events in a 1920 × 1080 frame. */
export function recording_events(recording: RecordingInput): CapturedEvent[] {
  const events: CapturedEvent[] = [];
  for (const click of recording.clicks) {
    if (!is_kept_time(recording, click.startMs)) continue;
    events.push(event(click.startMs, 'click', { point: { x: click.x * VIRTUAL_FRAME.width, y: click.y * VIRTUAL_FRAME.height } }));
  }
  for (const key of recording.keys) {
    const label = key.label.trim();
    if (label === '' || !is_kept_time(recording, key.startMs)) continue;
    events.push(is_key_label(label) ? event(key.startMs, 'key', { value: label }) : event(key.startMs, 'type', { value: label }));
  }
  return events.sort((a, b) => a.tMs - b.tMs);
}
