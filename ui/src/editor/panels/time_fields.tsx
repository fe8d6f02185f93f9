import { Field, Input } from '../../common/ui/field';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { MIN_ITEM_MS } from '../timeline/timeline_geometry';

/** Start and end of a timed item in seconds (0.1 s steps), each kept 100 ms from the other. */
export function TimeFields({ range, durationMs, onChange }: { readonly range: TimeRange; readonly durationMs: number; readonly onChange: (range: TimeRange) => void }) {
  const seconds = (ms: number) => (ms / 1000).toFixed(1);
  const read = (text: string) => {
    const value = Number(text);
    return Number.isFinite(value) ? Math.round(value * 1000) : null;
  };
  return (
    <div className="grid grid-cols-2 gap-3">
      <Field label="Start (s)">
        <Input
          type="number"
          step={0.1}
          min={0}
          value={seconds(range.startMs)}
          onChange={(event) => {
            const ms = read(event.target.value);
            if (ms !== null) onChange({ startMs: Math.max(0, Math.min(range.endMs - MIN_ITEM_MS, ms)), endMs: range.endMs });
          }}
        />
      </Field>
      <Field label="End (s)">
        <Input
          type="number"
          step={0.1}
          min={0}
          value={seconds(range.endMs)}
          onChange={(event) => {
            const ms = read(event.target.value);
            if (ms !== null) onChange({ startMs: range.startMs, endMs: Math.min(durationMs, Math.max(range.startMs + MIN_ITEM_MS, ms)) });
          }}
        />
      </Field>
    </div>
  );
}
