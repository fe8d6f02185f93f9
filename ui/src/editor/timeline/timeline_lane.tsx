import { type DragEvent, type KeyboardEvent, type PointerEvent as ReactPointerEvent, useRef, useState } from 'react';
import { cn } from '../../common/ui/cn';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { clock_text } from '../preview/time_text';
import { type LaneItem, TRACK_COLOURS } from './lane_item';
import { insert_tile_of } from './insert_drag';
import {
  block_box,
  created_range,
  delta_ms,
  type DragHandle,
  dragged_range,
  MIN_ITEM_MS,
  MOVE_THRESHOLD_PX,
  percent_of,
  time_at,
} from './timeline_geometry';
import { item_description } from './timeline_texts';
import { useWindowDrag } from './use_window_drag';

export interface LaneTrack {
  readonly id: string;
  readonly name: string;
  readonly locked: boolean;
  readonly hidden: boolean;
}

export interface TimelineLaneProps {
  readonly durationMs: number;
  readonly items: readonly LaneItem[];
  /** The overlay track this lane shows, or null for a fixed row. */
  readonly track: LaneTrack | null;
  readonly canCreate: boolean;
  readonly emptyHint: string;
  readonly description: string;
  /** Snaps a dragged-out range (cuts); null refuses it. Without it, ranges are taken as dragged. */
  readonly snapCreated?: (range: TimeRange, laneWidth: number) => TimeRange | null;
  readonly acceptsDrop: (tile: string) => boolean;
  readonly onSeek: (ms: number) => void;
  readonly onSelect: (item: LaneItem) => void;
  readonly onMove: (item: LaneItem, range: TimeRange, trackId: string | null) => void;
  readonly onCreate: (range: TimeRange) => void;
  readonly onKeyboardCreate: () => void;
  readonly onDrop: (tile: string, timeMs: number) => void;
  readonly className?: string;
}

type Drag =
  | { readonly type: 'create'; readonly anchor: number; readonly range: TimeRange }
  | { readonly type: 'move'; readonly item: LaneItem; readonly handle: DragHandle; readonly startX: number; readonly range: TimeRange; readonly moved: boolean; readonly trackId: string | null };

function lane_under(event: PointerEvent): HTMLElement | null {
  return document.elementFromPoint(event.clientX, event.clientY)?.closest<HTMLElement>('[data-lane-track]') ?? null;
}

/** One row of the timeline: its items as blocks that move and resize, and ranges dragged out to create. */
export function TimelineLane(props: TimelineLaneProps) {
  const lane = useRef<HTMLDivElement>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const [dropping, setDropping] = useState(false);
  const { durationMs, track } = props;
  const locked = track?.locked === true;

  const width = () => lane.current?.getBoundingClientRect().width ?? 0;
  const timeOf = (clientX: number) => {
    const rect = lane.current?.getBoundingClientRect();
    return rect === undefined ? 0 : time_at(clientX, rect.left, rect.width, durationMs);
  };

  useWindowDrag(
    drag === null
      ? null
      : {
          move: (event) => {
            if (drag.type === 'create') {
              setDrag({ ...drag, range: created_range(drag.anchor, timeOf(event.clientX)) });
              return;
            }
            const deltaPx = event.clientX - drag.startX;
            const range = dragged_range(drag.item, drag.handle, delta_ms(deltaPx, width(), durationMs), durationMs);
            let trackId = drag.trackId;
            if (track !== null && drag.handle === 'body') {
              const under = lane_under(event);
              if (under !== null && under.dataset.laneLocked !== 'true') trackId = under.dataset.laneTrack ?? trackId;
            }
            const moved = drag.moved || Math.abs(deltaPx) >= MOVE_THRESHOLD_PX || trackId !== drag.trackId;
            setDrag({ ...drag, range, trackId, moved });
          },
          end: () => {
            setDrag(null);
            if (drag.type === 'create') {
              if (drag.range.endMs - drag.range.startMs < MIN_ITEM_MS) return props.onSeek(drag.anchor);
              const range = props.snapCreated !== undefined ? props.snapCreated(drag.range, width()) : drag.range;
              if (range !== null) props.onCreate(range);
              return;
            }
            if (drag.moved && !drag.item.locked) props.onMove(drag.item, drag.range, drag.trackId);
          },
          cancel: () => setDrag(null),
        },
  );

  const pressLane = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || event.target !== event.currentTarget) return;
    event.preventDefault();
    const anchor = timeOf(event.clientX);
    if (props.canCreate && !locked) setDrag({ type: 'create', anchor, range: { startMs: anchor, endMs: anchor } });
    else props.onSeek(anchor);
  };

  const pressItem = (event: ReactPointerEvent, item: LaneItem, handle: DragHandle) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    event.preventDefault();
    props.onSelect(item);
    if (item.locked) return;
    setDrag({ type: 'move', item, handle, startX: event.clientX, range: item, moved: false, trackId: track?.id ?? null });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Enter' || event.target !== event.currentTarget) return;
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || !props.canCreate || locked) return;
    event.preventDefault();
    props.onKeyboardCreate();
  };

  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    const tile = insert_tile_of(event.dataTransfer.types);
    if (tile === null || locked || !props.acceptsDrop(tile)) return;
    event.preventDefault();
    setDropping(true);
  };
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    setDropping(false);
    const tile = insert_tile_of(event.dataTransfer.types);
    if (tile === null || locked || !props.acceptsDrop(tile)) return;
    event.preventDefault();
    props.onDrop(tile, timeOf(event.clientX));
  };

  const shown = (item: LaneItem) => (drag?.type === 'move' && drag.item.id === item.id && drag.item.kind === item.kind ? drag.range : item);
  const draggingElsewhere = drag?.type === 'move' && track !== null && drag.trackId !== track.id;
  return (
    <div
      ref={lane}
      role="group"
      tabIndex={0}
      aria-label={props.description}
      data-lane-track={track?.id}
      data-lane-locked={locked ? 'true' : undefined}
      className={cn(
        'relative h-7 min-w-0 flex-1 rounded-sm bg-surface-sunken outline-none focus-visible:ring-2 focus-visible:ring-ring',
        props.canCreate && !locked ? 'cursor-crosshair' : 'cursor-pointer',
        locked && 'bg-[repeating-linear-gradient(135deg,transparent_0_6px,var(--line)_6px_7px)]',
        dropping && 'ring-2 ring-primary',
        track?.hidden === true && 'opacity-50',
        props.className,
      )}
      onPointerDown={pressLane}
      onKeyDown={onKeyDown}
      onDragOver={onDragOver}
      onDragLeave={() => setDropping(false)}
      onDrop={onDrop}
    >
      {props.items.length === 0 && drag === null && (
        <span className="pointer-events-none absolute inset-0 flex items-center px-3 text-xs text-fg-faint">{props.emptyHint}</span>
      )}
      {props.items.map((item) => {
        const range = shown(item);
        const box = block_box(range, durationMs);
        const ghost = draggingElsewhere && drag.item.id === item.id;
        return (
          <div
            key={`${item.kind}:${item.id}`}
            role="button"
            tabIndex={-1}
            aria-label={item_description(item.label, clock_text(range.startMs, true), clock_text(range.endMs, true), item.locked)}
            aria-pressed={item.selected}
            data-item={`${item.kind}:${item.id}`}
            className={cn(
              'absolute inset-y-0.5 flex items-center overflow-hidden rounded-xs text-2xs font-medium text-white shadow-xs',
              TRACK_COLOURS[item.kind],
              item.selected && 'ring-2 ring-offset-1 ring-offset-surface',
              ghost && 'opacity-40',
              item.locked ? 'cursor-not-allowed' : 'cursor-grab',
            )}
            style={{ left: `${box.left}%`, width: `${box.width}%` }}
            onPointerDown={(event) => pressItem(event, item, 'body')}
          >
            <span className="pointer-events-none truncate px-2">{item.label}</span>
            {!item.locked && (
              <>
                <span className="absolute inset-y-0 left-0 w-1.5 cursor-ew-resize bg-white/30" data-handle="start" onPointerDown={(event) => pressItem(event, item, 'start')} />
                <span className="absolute inset-y-0 right-0 w-1.5 cursor-ew-resize bg-white/30" data-handle="end" onPointerDown={(event) => pressItem(event, item, 'end')} />
              </>
            )}
          </div>
        );
      })}
      {drag?.type === 'create' && drag.range.endMs - drag.range.startMs > 0 && (
        <div
          className="pointer-events-none absolute inset-y-0.5 rounded-xs border border-dashed border-primary bg-primary/15"
          style={{ left: `${percent_of(drag.range.startMs, durationMs)}%`, width: `${percent_of(drag.range.endMs - drag.range.startMs, durationMs)}%` }}
          data-creating
        />
      )}
    </div>
  );
}
