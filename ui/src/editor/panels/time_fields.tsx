import { DraftInput } from '../../common/ui/draft_field';
import { Field } from '../../common/ui/field';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { MIN_ITEM_MS } from '../timeline/timeline_geometry';

const seconds_text = (ms: number) => (ms / 1000).toFixed(1);

/** Milliseconds from typed seconds ("25", "2.5", "2,5"), or null for anything that is not a number. */
function typed_seconds_ms(text: string): number | null {
  const typed = text.trim().replace(',', '.');
  const value = typed === '' ? Number.NaN : Number(typed);
  return Number.isFinite(value) ? Math.round(value * 1000) : null;
}

/**
 * Start and end of a timed item in seconds (shown to 0.1 s), each kept 100 ms from the other. A
 * number is read when the field is left or Enter is pressed; what is not a number reverts.
 */
export function TimeFields({ range, durationMs, onChange }: { readonly range: TimeRange; readonly durationMs: number; readonly onChange: (range: TimeRange) => void }) {
  return (
    <div className="grid grid-cols-2 gap-3">
      <Field label="Start (s)">
        <DraftInput
          inputMode="decimal"
          value={seconds_text(range.startMs)}
          onCommit={(text) => {
            const ms = typed_seconds_ms(text);
            if (ms !== null) onChange({ startMs: Math.max(0, Math.min(range.endMs - MIN_ITEM_MS, ms)), endMs: range.endMs });
          }}
        />
      </Field>
      <Field label="End (s)">
        <DraftInput
          inputMode="decimal"
          value={seconds_text(range.endMs)}
          onCommit={(text) => {
            const ms = typed_seconds_ms(text);
            if (ms !== null) onChange({ startMs: range.startMs, endMs: Math.min(durationMs, Math.max(range.startMs + MIN_ITEM_MS, ms)) });
          }}
        />
      </Field>
    </div>
  );
}
