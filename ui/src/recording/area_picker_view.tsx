import { Lock } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, useEffect, useState, useSyncExternalStore } from 'react';
import { is_typing_target } from '../common/typing_target';
import { TooltipProvider } from '../common/ui/tooltip';
import { useWindowServices } from '../desktop/window_context';
import { containsPoint, HANDLES, handleCursor, handlePoint, overlaps, type Point, type Rect, sizeLabel } from './area_geometry';
import {
  AREA_CANCEL,
  AREA_CONFIRM,
  AREA_RECT,
  AREA_RESIZE,
  AREA_STATE,
  AreaPickerController,
  MIN_CONFIRMABLE,
} from './area_picker_controller';
import { centreHint, confirmBarPlace, hintLines, sizeLabelPlace, sizeLabelText } from './area_picker_layout';
import { PickerConfirmBar } from './picker_confirm_bar';
import { parsePickerQuery } from './picker_query';
import { useTransparentPage } from '../common/transparent_page';

const LISTENED = [AREA_STATE, AREA_RECT, AREA_CONFIRM, AREA_CANCEL, AREA_RESIZE] as const;

function useController(): AreaPickerController {
  const { desktop_api: api, bridge, capturePrefs } = useWindowServices();
  const [controller] = useState(
    () =>
      new AreaPickerController({
        context: parsePickerQuery(window.location.hash, {
          innerWidth: window.innerWidth,
          innerHeight: window.innerHeight,
          devicePixelRatio: window.devicePixelRatio,
        }),
        storage: {
          text: (key) => capturePrefs.storage.text(key),
          write: (key, text) => capturePrefs.write_capture_pref(key as Parameters<typeof capturePrefs.write_capture_pref>[0], text),
        },
        emit: (event, payload) => void bridge.emit(event, payload).catch(() => undefined),
        areaSnapTargets: () => api.areaSnapTargets(),
        areaSelected: (area) => api.areaSelected(area),
        closeAreaPicker: () => api.closeAreaPicker(),
      }),
  );
  useEffect(() => {
    void controller.start();
    const removals = LISTENED.map((event) => bridge.listen(event, (message) => controller.receive(event, message.payload)));
    return () => {
      for (const removal of removals) void removal.then((unlisten) => unlisten(), () => undefined);
    };
  }, [controller, bridge]);
  return controller;
}

function local(event: ReactPointerEvent): Point {
  return { x: event.clientX, y: event.clientY };
}

function toLocal(rect: Rect, origin: Point): Rect {
  return { ...rect, x: rect.x - origin.x, y: rect.y - origin.y };
}

/** The area-picker window: draws its display's share of the one area that every picker window edits. */
export function AreaPickerView() {
  useTransparentPage();
  const controller = useController();
  const state = useSyncExternalStore(
    (listener) => controller.subscribe(listener),
    () => controller.state,
  );
  const [pointer, setPointer] = useState<Point | null>(null);
  const [windowSize, setWindowSize] = useState({ width: window.innerWidth, height: window.innerHeight });
  const { context } = controller;
  const self = context.self;

  useEffect(() => {
    const resized = () => setWindowSize({ width: window.innerWidth, height: window.innerHeight });
    const keyDown = (event: KeyboardEvent) => {
      if (is_typing_target(event)) return;
      if (controller.keyDown(event.key, { shift: event.shiftKey, alt: event.altKey })) event.preventDefault();
    };
    window.addEventListener('resize', resized);
    window.addEventListener('keydown', keyDown);
    return () => {
      window.removeEventListener('resize', resized);
      window.removeEventListener('keydown', keyDown);
    };
  }, [controller]);

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    controller.pointerDown(local(event));
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    setPointer(local(event));
    controller.pointerMove(local(event), { shift: event.shiftKey, alt: event.altKey, meta: event.metaKey });
  };
  const onPointerUp = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.currentTarget.hasPointerCapture(event.pointerId)) event.currentTarget.releasePointerCapture(event.pointerId);
    controller.pointerUp({ shift: event.shiftKey });
  };

  const { area, mode, settings, failure } = state;
  const onDisplay = area !== null && overlaps(area, self);
  const isOwner = controller.ownsArea();
  const owner = area === null ? null : controller.displayOfRect(area);
  const box = area === null ? null : toLocal(area, self);
  const confirmable = area !== null && area.width >= MIN_CONFIRMABLE && area.height >= MIN_CONFIRMABLE;
  const hovering = area !== null && pointer !== null && containsPoint(area, controller.toGlobal(pointer));
  const cursor = mode === 'move' ? 'grabbing' : mode === 'draw' ? 'crosshair' : hovering ? 'grab' : 'crosshair';
  const [hintFirst, hintSecond] = hintLines(context.purpose, settings);
  const label = area !== null && owner !== null ? sizeLabelText(area, owner, settings) : null;
  const centre = box !== null && confirmable && mode === 'none' && isOwner ? centreHint(box, settings) : null;
  const bar = box !== null && isOwner && onDisplay && confirmable && mode === 'none' ? confirmBarPlace(box, windowSize) : null;
  const showHandles = box !== null && onDisplay && confirmable && settings.exactSize === null && (mode === 'none' || mode === 'resize');

  return (
    <TooltipProvider>
      <div
        data-view="AreaPickerView"
        data-owner={isOwner ? 'true' : 'false'}
        className="fixed inset-0 overflow-hidden select-none"
        style={{ cursor }}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerLeave={() => setPointer(null)}
      >
        {box === null || !onDisplay ? (
          <div className="absolute inset-0 bg-picker-dim" />
        ) : (
          <div
            data-area=""
            className="absolute outline-2 outline-picker-accent outline-solid"
            style={{ left: box.x, top: box.y, width: box.width, height: box.height, boxShadow: '0 0 0 100000px var(--picker-dim)' }}
          >
            {(mode === 'move' || mode === 'resize') && (
              <div className="pointer-events-none absolute inset-0">
                {[1, 2].map((i) => (
                  <div key={`v${i}`} className="absolute inset-y-0 w-px bg-white/40" style={{ left: `${(i * 100) / 3}%` }} />
                ))}
                {[1, 2].map((i) => (
                  <div key={`h${i}`} className="absolute inset-x-0 h-px bg-white/40" style={{ top: `${(i * 100) / 3}%` }} />
                ))}
              </div>
            )}
            {centre !== null && (
              <div className="pointer-events-none absolute inset-0 flex items-center justify-center">
                <span className="max-w-[calc(100%-16px)] truncate rounded-md bg-hud/75 px-2 py-1 text-2xs font-medium whitespace-nowrap text-hud-fg">
                  {centre}
                </span>
              </div>
            )}
          </div>
        )}

        {area === null && (
          <div className="pointer-events-none absolute inset-0 flex items-center justify-center">
            <div data-hint="" className="flex flex-col items-center gap-1 rounded-xl bg-hud/90 px-5 py-3.5 text-center shadow-hud ring-1 ring-hud-line">
              <span className="text-base font-semibold text-hud-fg">{hintFirst}</span>
              <span className="text-xs text-hud-fg-muted">{hintSecond}</span>
            </div>
          </div>
        )}

        {failure !== null && (
          <div className="pointer-events-none absolute inset-x-0 top-6 flex justify-center px-4">
            <div role="alert" className="max-w-md rounded-xl bg-hud/90 px-4 py-2.5 text-center text-sm font-medium text-hud-fg shadow-hud ring-1 ring-hud-line">
              {failure}
            </div>
          </div>
        )}

        {box !== null && isOwner && label !== null && (
          <div
            data-size-label=""
            className="pointer-events-none absolute flex h-6 items-center gap-1 rounded-md bg-picker-accent px-2 text-xs font-semibold whitespace-nowrap text-white tabular-nums shadow-sm [&_svg]:size-3"
            style={sizeLabelPlace(box)}
          >
            {settings.exactSize !== null && <Lock aria-label="Size locked" />}
            {sizeLabel(label.pixels, owner?.scale ?? 1)}
            {label.larger && <span className="font-medium opacity-85">· larger than this display, scaled</span>}
          </div>
        )}

        {showHandles && box !== null &&
          HANDLES.map((handle) => {
            const at = handlePoint(box, handle);
            return (
              <div
                key={handle}
                data-handle={handle}
                className="absolute flex size-5 -translate-x-1/2 -translate-y-1/2 items-center justify-center"
                style={{ left: at.x, top: at.y, cursor: handleCursor(handle) }}
              >
                <span className="size-2.5 rounded-full border-2 border-picker-accent bg-white shadow-xs" />
              </div>
            );
          })}

        {bar !== null && (
          <PickerConfirmBar
            purpose={context.purpose}
            top={bar.top}
            centreX={bar.centreX}
            onConfirm={() => controller.confirm()}
            onCancel={() => controller.cancel()}
          />
        )}
      </div>
    </TooltipProvider>
  );
}

