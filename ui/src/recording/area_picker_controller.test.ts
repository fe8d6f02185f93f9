import { describe, expect, it } from 'vitest';
import type { SelectedArea } from '../desktop/desktop_api';
import { AreaPickerController, COULD_NOT_CLOSE, type PickerServices } from './area_picker_controller';
import type { AreaStorage } from './area_settings';
import { parsePickerQuery } from './picker_query';

const DISPLAYS = 'displays=1,0,0,1000,800,1;2,1000,0,800,600,2';

interface Bus {
  readonly windows: AreaPickerController[];
  readonly sent: { from: string; event: string; payload: unknown }[];
  readonly selected: { from: string; area: SelectedArea }[];
  readonly closed: string[];
  readonly storage: Record<string, string>;
  flush(): void;
}

/** Picker windows of two displays that share their events through one queue, as the core relays them. */
function pickers(query = '', settings?: object, calls: Partial<Pick<PickerServices, 'areaSelected' | 'closeAreaPicker'>> = {}): Bus {
  const queue: { event: string; payload: unknown }[] = [];
  const entries: Record<string, string> = settings === undefined ? {} : { 'vantorix-area-settings': JSON.stringify(settings) };
  const storage: AreaStorage = { text: (key) => entries[key] ?? null, write: (key, text) => (entries[key] = text) };
  const bus: Bus = {
    windows: [],
    sent: [],
    selected: [],
    closed: [],
    storage: entries,
    flush() {
      for (let next = queue.shift(); next !== undefined; next = queue.shift()) {
        for (const window of bus.windows) window.receive(next.event, next.payload);
      }
    },
  };
  for (const id of [1, 2]) {
    const label = `area-picker-${id}`;
    const context = parsePickerQuery(`#area-picker?display=${id}&${DISPLAYS}${query}`, {
      innerWidth: 0,
      innerHeight: 0,
      devicePixelRatio: 1,
    });
    bus.windows.push(
      new AreaPickerController({
        context,
        storage,
        emit: (event, payload) => {
          bus.sent.push({ from: label, event, payload });
          queue.push({ event, payload });
        },
        areaSnapTargets: async () => [{ x: 200, y: 200, width: 300, height: 200 }],
        areaSelected: async (area) => void bus.selected.push({ from: label, area }),
        closeAreaPicker: async () => void bus.closed.push(label),
        ...calls,
      }),
    );
  }
  return bus;
}

const none = { shift: false, alt: false, meta: false };

describe('AreaPickerController', () => {
  it('draws an area with the mouse, snapping its corner to a window edge', async () => {
    const bus = pickers();
    await Promise.all(bus.windows.map((w) => w.start()));
    const [first, second] = bus.windows as [AreaPickerController, AreaPickerController];
    first.pointerDown({ x: 100, y: 100 });
    first.pointerMove({ x: 205, y: 396 }, none);
    first.pointerUp({ shift: false });
    bus.flush();
    expect(first.state.area).toEqual({ x: 100, y: 100, width: 100, height: 300 });
    expect(second.state.area).toEqual(first.state.area);
    expect(first.ownsArea()).toBe(true);
    expect(second.ownsArea()).toBe(false);
    // Holding Command draws without snapping.
    first.pointerDown({ x: 600, y: 600 });
    first.pointerMove({ x: 705, y: 696 }, { ...none, meta: true });
    first.pointerUp({ shift: false });
    expect(first.state.area).toEqual({ x: 600, y: 600, width: 105, height: 96 });
  });

  it('gives the area to the other window when its centre crosses the display edge', () => {
    const bus = pickers('&gx=800&gy=100&gw=150&gh=100');
    const [first, second] = bus.windows as [AreaPickerController, AreaPickerController];
    first.pointerDown({ x: 850, y: 150 });
    first.pointerMove({ x: 1000, y: 150 }, { ...none, meta: true });
    first.pointerUp({ shift: false });
    bus.flush();
    expect(second.state.area).toEqual({ x: 1000, y: 100, width: 150, height: 100 });
    expect(second.ownsArea()).toBe(true);
    expect(first.ownsArea()).toBe(false);
    // The settled state names the new owner, with the area relative to its display.
    const states = bus.sent.filter((m) => m.event === 'area-state').map((m) => m.payload as { area: unknown; scale: number });
    expect(states.at(-1)).toMatchObject({ area: { displayId: 2, x: 0, y: 100, width: 150, height: 100 }, scale: 2 });

    // Enter in the first window hands the confirmation to the owner.
    expect(first.keyDown('Enter', none)).toBe(true);
    bus.flush();
    expect(bus.selected).toEqual([{ from: 'area-picker-2', area: { x: 0, y: 100, width: 150, height: 100 } }]);
    expect(JSON.parse(bus.storage['vantorix-area-last'] ?? 'null')).toEqual({
      area: { displayId: 2, x: 0, y: 100, width: 150, height: 100 },
      scale: 2,
    });
  });

  it('keeps the area from before when a draw ends too small', () => {
    const bus = pickers('&gx=10&gy=10&gw=300&gh=200');
    const first = bus.windows[0] as AreaPickerController;
    first.pointerDown({ x: 500, y: 500 });
    first.pointerMove({ x: 505, y: 540 }, none);
    first.pointerUp({ shift: false });
    expect(first.state.area).toEqual({ x: 10, y: 10, width: 300, height: 200 });
  });

  it('nudges with the arrows and cancels with Escape in any window', () => {
    const bus = pickers('&gx=10&gy=10&gw=300&gh=200');
    const [first, second] = bus.windows as [AreaPickerController, AreaPickerController];
    first.keyDown('ArrowRight', none);
    first.keyDown('ArrowRight', { shift: true, alt: false });
    first.keyDown('ArrowDown', { shift: false, alt: true });
    expect(first.state.area).toEqual({ x: 21, y: 10, width: 300, height: 201 });
    expect(first.state.adjusted).toBe(true);
    expect(second.keyDown('Escape', none)).toBe(true);
    expect(bus.closed).toEqual(['area-picker-2']);
    expect(bus.sent.at(-1)).toMatchObject({ event: 'area-state', payload: { area: null, pickerOpen: false } });
  });

  it.each([
    ['the core refuses', () => Promise.reject(new Error('Area picker is unavailable')), 'Area picker is unavailable'],
    ['the call fails without a sentence', () => Promise.reject(new TypeError()), COULD_NOT_CLOSE],
    ['the call fails with no error', () => Promise.reject(undefined), COULD_NOT_CLOSE],
  ])('shows why Escape did not close the picker when %s, and tries again on the next Escape', async (_, close, shown) => {
    let calls = 0;
    const bus = pickers('', undefined, { closeAreaPicker: () => (++calls === 1 ? close() : Promise.resolve()) });
    const first = bus.windows[0] as AreaPickerController;
    first.keyDown('Escape', none);
    await Promise.resolve();
    await Promise.resolve();
    expect(first.state.failure).toBe(shown);
    first.keyDown('Escape', none);
    expect(calls).toBe(2);
    expect(first.state.failure).toBeNull();
  });

  it('shows why a confirmed area was not taken', async () => {
    const bus = pickers('&gx=10&gy=10&gw=300&gh=200', undefined, { areaSelected: () => Promise.reject(new Error('Not allowed')) });
    const first = bus.windows[0] as AreaPickerController;
    first.keyDown('Enter', none);
    await Promise.resolve();
    await Promise.resolve();
    expect(first.state.failure).toBe('Not allowed');
  });

  it('places an exact size with a click, without handles or resizing keys', () => {
    const bus = pickers('&purpose=screenshot', { exactSize: { width: 1920, height: 1080 } });
    const second = bus.windows[1] as AreaPickerController;
    second.pointerDown({ x: 400, y: 300 });
    second.pointerUp({ shift: false });
    expect(second.state.area).toEqual({ x: 1000, y: 30, width: 800, height: 540 });
    second.pointerDown({ x: 100, y: 100 });
    second.pointerUp({ shift: false });
    expect(second.handleAt({ x: 1000, y: 30 })).toBeNull();
    const before = second.state.area;
    second.keyDown('ArrowDown', { shift: false, alt: true });
    expect(second.state.area).toEqual(before);
    second.keyDown('Enter', none);
    expect(bus.selected[0]?.area).toEqual({ x: 0, y: 30, width: 800, height: 540, pixelWidth: 1920, pixelHeight: 1080 });
  });

  it('confirms the first draw at once with quick capture, unless Shift is held', () => {
    const quick = pickers('&purpose=screenshot', { quickCapture: true });
    const first = quick.windows[0] as AreaPickerController;
    first.pointerDown({ x: 100, y: 100 });
    first.pointerMove({ x: 400, y: 300 }, none);
    first.pointerUp({ shift: true });
    expect(quick.selected).toEqual([]);
    expect(first.state.adjusted).toBe(true);

    const again = pickers('&purpose=screenshot', { quickCapture: true });
    const window = again.windows[0] as AreaPickerController;
    window.pointerDown({ x: 100, y: 100 });
    window.pointerMove({ x: 400, y: 300 }, none);
    window.pointerUp({ shift: false });
    expect(again.selected).toEqual([{ from: 'area-picker-1', area: { x: 100, y: 100, width: 300, height: 200 } }]);
    // A text capture leaves the last area alone.
    const text = pickers('&purpose=text', { quickCapture: true });
    const reader = text.windows[0] as AreaPickerController;
    reader.pointerDown({ x: 100, y: 100 });
    reader.pointerMove({ x: 400, y: 300 }, none);
    reader.pointerUp({ shift: false });
    expect(text.selected).toHaveLength(1);
    expect(text.storage['vantorix-area-last']).toBeUndefined();
  });

  it('holds a 16:9 ratio on a handle drag and follows settings and sizes from the bar', () => {
    const bus = pickers('&gx=100&gy=100&gw=320&gh=180', { ratio: '16:9' });
    const first = bus.windows[0] as AreaPickerController;
    first.pointerDown({ x: 420, y: 280 });
    first.pointerMove({ x: 100, y: 900 }, { ...none, meta: true });
    first.pointerUp({ shift: false });
    const dragged = first.state.area;
    expect(dragged).not.toBeNull();
    if (dragged === null) return;
    expect(dragged.width).toBeGreaterThanOrEqual(32);
    expect(Math.abs(dragged.width / dragged.height - 16 / 9)).toBeLessThan(0.05);

    first.receive('area-state', { ratio: '1:1', source: 'api' });
    expect(first.state.area?.width).toBe(first.state.area?.height);
    first.receive('area-resize', { width: 500, height: 400 });
    expect(first.state.area).toMatchObject({ width: 500, height: 400 });
  });

  it('announces the opening area from the first window only', async () => {
    const bus = pickers('&gx=100&gy=100&gw=320&gh=180&restored=1');
    await Promise.all(bus.windows.map((w) => w.start()));
    const announced = bus.sent.filter((m) => m.event === 'area-state');
    expect(announced.map((m) => m.from)).toEqual(['area-picker-1']);
    expect(announced[0]?.payload).toMatchObject({ area: { displayId: 1, x: 100, y: 100 }, pickerOpen: true, source: 'area-picker-1' });
    expect(bus.windows[0]?.state.adjusted).toBe(false);
  });
});
