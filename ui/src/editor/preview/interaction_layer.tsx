import { Crosshair } from 'lucide-react';
import { useState } from 'react';
import type { Point, Rect } from '../../common/frame_paint';
import { cn } from '../../common/ui/cn';
import type { OverlayObject } from '../model/state/edit_state_types';
import { useWindowDrag } from '../timeline/use_window_drag';
import { CAMERA_DRAG_LIMITS, dragged_point, picture_fraction, PLACEMENT_HINTS, type Placement, type PreviewDrag } from './placement';

/** A drag counts once the pointer moved this far, in px; a press without it only selects. */
const DRAG_THRESHOLD_PX = 2;

export interface InteractionLayerProps {
  readonly placement: Placement | null;
  /** A point picked for the placement, as fractions of the picture. */
  readonly onPick: (point: Point) => void;
  /** The objects showing at the resting playhead (none while playing). */
  readonly objects: readonly OverlayObject[];
  readonly selectedObjectId: string | null;
  /** Objects can be moved (the objects tool is open); others are only selected. */
  readonly objectEditing: boolean;
  readonly lockedObjects: ReadonlySet<string>;
  readonly onSelectObject: (id: string) => void;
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
      {props.objects.map((object) => {
        const selected = object.id === props.selectedObjectId;
        const movable = props.objectEditing && !props.lockedObjects.has(object.id);
        return (
          <div
            key={object.id}
            role="button"
            aria-label={`Object ${object.id}`}
            aria-pressed={selected}
            className={cn('pointer-events-auto absolute rounded-xs', movable ? 'cursor-move' : 'cursor-pointer', selected && 'outline-2 outline-offset-2 outline-primary')}
            style={{
              left: pct(object.x - object.width / 2),
              top: pct(object.y - object.height / 2),
              width: pct(object.width),
              height: pct(object.height),
              transform: object.rotation === 0 ? undefined : `rotate(${object.rotation}deg)`,
            }}
            onPointerDown={(event) => {
              props.onSelectObject(object.id);
              if (movable) press(event, { x: object.x, y: object.y }, (point) => ({ kind: 'object', id: object.id, point }), 0, 1);
            }}
            data-object-target={object.id}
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
