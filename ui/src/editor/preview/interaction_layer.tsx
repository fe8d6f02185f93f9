import { Crosshair } from 'lucide-react';
import { useState } from 'react';
import type { Point, Rect } from '../../common/frame_paint';
import { cn } from '../../common/ui/cn';
import type { Selection } from '../shell/editor_document';
import type { HitTarget } from './hit_targets';
import { useWindowDrag } from '../timeline/use_window_drag';
import { CAMERA_DRAG_LIMITS, dragged_point, picture_fraction, PLACEMENT_HINTS, type Placement, type PreviewDrag } from './placement';

/** A drag counts once the pointer moved this far, in px; a press without it only selects. */
const DRAG_THRESHOLD_PX = 2;

export interface InteractionLayerProps {
  readonly placement: Placement | null;
  /** A point picked for the placement, as fractions of the picture. */
  readonly onPick: (point: Point) => void;
  /** The items showing at the resting playhead (none while playing). */
  readonly targets: readonly HitTarget[];
  readonly selection: Selection | null;
  /** Objects that can be moved: the objects tool is open and their track is not locked. */
  readonly movable: (target: HitTarget) => boolean;
  /** Where a movable object rests now. */
  readonly objectAt: (id: string) => Point | null;
  readonly onSelect: (selection: Selection) => void;
  /** The camera bubble as fractions of the picture when it can be dragged, else null. */
  readonly camera: (Rect & { readonly centre: Point }) | null;
  readonly onDrag: (drag: PreviewDrag | null) => void;
  readonly onCommit: (drag: PreviewDrag) => void;
}

interface Pressed {
  readonly drag: (point: Point) => PreviewDrag;
  readonly start: Point;
  readonly low: number;
  readonly high: number;
  readonly clientX: number;
  readonly clientY: number;
  readonly box: DOMRect;
  moved: boolean;
  last: PreviewDrag | null;
}

const pct = (value: number) => `${(value * 100).toFixed(3)}%`;
const TARGET_NAMES: Readonly<Record<HitTarget['kind'], string>> = { text: 'text', object: 'object', click: 'click marker', key: 'key badge' };

/**
 * What the user touches on the preview: the point of a placement, the objects showing (selected
 * on a press, moved by dragging in object editing) and the camera bubble with the camera tool.
 * The compositor draws all of it; these elements are only where the pointer lands.
 */
export function InteractionLayer(props: InteractionLayerProps) {
  const [pressed, setPressed] = useState<Pressed | null>(null);
  const { onDrag, onCommit } = props;
  useWindowDrag(
    pressed === null
      ? null
      : {
          move: (event) => {
            const dx = event.clientX - pressed.clientX;
            const dy = event.clientY - pressed.clientY;
            if (!pressed.moved && Math.hypot(dx, dy) < DRAG_THRESHOLD_PX) return;
            pressed.moved = true;
            pressed.last = pressed.drag(dragged_point(pressed.start, { x: dx / pressed.box.width, y: dy / pressed.box.height }, pressed.low, pressed.high));
            onDrag(pressed.last);
          },
          end: () => {
            setPressed(null);
            if (pressed.moved && pressed.last !== null) onCommit(pressed.last);
            else onDrag(null);
          },
          cancel: () => {
            setPressed(null);
            onDrag(null);
          },
        },
  );
  const press = (event: React.PointerEvent<HTMLElement>, start: Point, drag: (point: Point) => PreviewDrag, low: number, high: number) => {
    const box = event.currentTarget.parentElement?.getBoundingClientRect();
    if (event.button !== 0 || box === undefined) return;
    event.preventDefault();
    setPressed({ drag, start, low, high, clientX: event.clientX, clientY: event.clientY, box, moved: false, last: null });
  };

  if (props.placement !== null) {
    return (
      <div
        className="absolute inset-0 z-10 cursor-crosshair"
        onClick={(event) => props.onPick(picture_fraction(event.clientX, event.clientY, event.currentTarget.getBoundingClientRect()))}
        data-placement={props.placement.kind}
      >
        <p className="pointer-events-none absolute top-3 left-1/2 flex -translate-x-1/2 items-center gap-1.5 rounded-full bg-black/75 px-3 py-1.5 text-xs font-medium text-white shadow-dialog">
          <Crosshair className="size-3.5" />
          {PLACEMENT_HINTS[props.placement.kind]}
        </p>
      </div>
    );
  }
  return (
    <div className="pointer-events-none absolute inset-0" data-interaction-layer>
      {props.targets.map((target) => {
        const selected = props.selection?.kind === target.kind && props.selection.id === target.id;
        const movable = props.movable(target);
        const { rect } = target;
        return (
          <div
            key={`${target.kind}:${target.id}`}
            role="button"
            aria-label={`Select ${TARGET_NAMES[target.kind]}`}
            aria-pressed={selected}
            className={cn(
              'pointer-events-auto absolute',
              target.round ? 'rounded-full' : 'rounded-xs',
              movable ? 'cursor-move' : 'cursor-pointer',
              selected && 'outline-2 outline-offset-2 outline-primary',
            )}
            style={{ left: pct(rect.x), top: pct(rect.y), width: pct(rect.width), height: pct(rect.height), transform: target.rotation === 0 ? undefined : `rotate(${target.rotation}deg)` }}
            onPointerDown={(event) => {
              props.onSelect({ kind: target.kind, id: target.id });
              const start = movable ? props.objectAt(target.id) : null;
              if (start !== null) press(event, start, (point) => ({ kind: 'object', id: target.id, point }), 0, 1);
            }}
            data-target={`${target.kind}:${target.id}`}
          />
        );
      })}
      {props.camera !== null && (
        <div
          role="button"
          aria-label="Move the camera"
          className="pointer-events-auto absolute cursor-move rounded-full"
          style={{ left: pct(props.camera.x), top: pct(props.camera.y), width: pct(props.camera.width), height: pct(props.camera.height) }}
          onPointerDown={(event) => press(event, props.camera!.centre, (point) => ({ kind: 'camera', point }), CAMERA_DRAG_LIMITS.low, CAMERA_DRAG_LIMITS.high)}
          data-camera-target
        />
      )}
    </div>
  );
}
