import { type PointerEvent as ReactPointerEvent, useRef, useState } from 'react';
import { cn } from '../../common/ui/cn';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { delta_ms, type DragHandle, dragged_range, MOVE_THRESHOLD_PX, percent_of, time_at } from './timeline_geometry';
import { useWindowDrag } from './use_window_drag';

export interface TrimLaneProps {
  readonly durationMs: number;
  readonly trim: TimeRange;
  readonly selected: boolean;
  readonly onSelect: () => void;
  readonly onSeek: (ms: number) => void;
  readonly onTrim: (range: TimeRange) => void;
  /** The trim while a handle is dragged, null when none is. */
  readonly onDragging: (range: TimeRange | null) => void;
}

/** The "Video" row: the kept part between two handles, the trimmed-off parts dimmed. */
export function TrimLane({ durationMs, trim, selected, onSelect, onSeek, onTrim, onDragging }: TrimLaneProps) {
  const lane = useRef<HTMLDivElement>(null);
  const [drag, setDrag] = useState<{ handle: Exclude<DragHandle, 'body'>; startX: number; range: TimeRange; moved: boolean } | null>(null);
  const width = () => lane.current?.getBoundingClientRect().width ?? 0;
  const shown = drag?.range ?? trim;

  useWindowDrag(
    drag === null
      ? null
      : {
          move: (event) => {
            const deltaPx = event.clientX - drag.startX;
            const range = dragged_range(trim, drag.handle, delta_ms(deltaPx, width(), durationMs), durationMs);
            setDrag({ ...drag, range, moved: drag.moved || Math.abs(deltaPx) >= MOVE_THRESHOLD_PX });
            onDragging(range);
          },
          end: () => {
            setDrag(null);
            onDragging(null);
            if (drag.moved) onTrim(drag.range);
          },
          cancel: () => {
            setDrag(null);
            onDragging(null);
          },
        },
  );

  const press = (event: ReactPointerEvent, handle: Exclude<DragHandle, 'body'>) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    event.preventDefault();
    onSelect();
    setDrag({ handle, startX: event.clientX, range: trim, moved: false });
  };
  const left = percent_of(shown.startMs, durationMs);
  const right = percent_of(shown.endMs, durationMs);
  return (
    <div
      ref={lane}
      className="relative h-7 min-w-0 flex-1 cursor-pointer rounded-sm bg-surface-sunken"
      onPointerDown={(event) => {
        if (event.button !== 0) return;
        const rect = lane.current?.getBoundingClientRect();
        if (rect !== undefined) onSeek(time_at(event.clientX, rect.left, rect.width, durationMs));
        onSelect();
      }}
      data-trim-lane
    >
      <div className="absolute inset-y-0 left-0 rounded-l-sm bg-fg/10" style={{ width: `${left}%` }} />
      <div className="absolute inset-y-0 right-0 rounded-r-sm bg-fg/10" style={{ width: `${100 - right}%` }} />
      <div
        className={cn('absolute inset-y-0.5 flex items-center justify-center rounded-xs bg-track-trim/20 ring-1 ring-track-trim', selected && 'ring-2')}
        style={{ left: `${left}%`, width: `${right - left}%` }}
      >
        <span className="pointer-events-none truncate text-2xs font-semibold text-primary-soft-fg">Final video</span>
        {(['start', 'end'] as const).map((handle) => (
          <span
            key={handle}
            role="slider"
            aria-label={handle === 'start' ? 'Trim start' : 'Trim end'}
            aria-valuenow={Math.round(handle === 'start' ? shown.startMs : shown.endMs)}
            tabIndex={-1}
            className={cn('absolute inset-y-0 w-2.5 cursor-ew-resize bg-track-trim', handle === 'start' ? '-left-1 rounded-l-xs' : '-right-1 rounded-r-xs')}
            onPointerDown={(event) => press(event, handle)}
            data-trim-handle={handle}
          />
        ))}
      </div>
    </div>
  );
}
