import type { Bridge } from './bridge';
import { argumentObject } from './command_arguments';
import { methodName, PLAIN_COMMANDS, type PlainCommandMethods } from './command_table';
import { createEditSaveMethods } from './edit_save_methods';
import { createRawBodyMethods } from './raw_body_methods';

export interface AreaPickerOptions {
  readonly purpose?: string | null;
  /** Start from the area remembered for the display when no current area is given. */
  readonly remembered?: boolean;
}

/** The area the user confirmed in a picker, in the picker display's points. */
export interface SelectedArea {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly pixelWidth?: number | null;
  readonly pixelHeight?: number | null;
}

/** A chosen screen area on a display, as the area picker and the capture preferences hold it. */
export interface AreaSelection extends SelectedArea {
  readonly displayId: number;
}

const AREA_CONFIRM = 'area-confirm';
const AREA_CANCEL = 'area-cancel';
const AREA_RESIZE = 'area-resize';
const COUNTDOWN_VALUE = 'countdown-value';
const COUNTDOWN_WINDOW = 'countdown';

function plainCommandMethods(invoke: Bridge['invoke']): PlainCommandMethods {
  const methods: Record<string, (...values: unknown[]) => Promise<unknown>> = {};
  for (const { name, args } of PLAIN_COMMANDS) {
    methods[methodName(name)] = (...values) => invoke(name, argumentObject(args, values));
  }
  // Built from the same table that the type is mapped from, so every key and signature is there.
  return methods as PlainCommandMethods;
}

/**
 * The window's command client: one method per command, taking the command's arguments as
 * positional parameters. Every method returns the bridge's promise as it stands: it catches no
 * failure and converts no reply.
 */
export function create_desktop_api(bridge: Bridge) {
  const { invoke } = bridge;
  return {
    ...plainCommandMethods(invoke),
    ...createRawBodyMethods(invoke),
    ...createEditSaveMethods(invoke),
    openAreaPicker: (current?: AreaSelection | null, options?: AreaPickerOptions) =>
      invoke('open_area_picker', {
        current: current ?? null,
        purpose: options?.purpose ?? null,
        ...(options?.remembered === true ? { remembered: true } : {}),
      }),
    areaSelected: (area: SelectedArea) =>
      invoke('area_selected', { ...area, pixelWidth: area.pixelWidth ?? null, pixelHeight: area.pixelHeight ?? null }),
    confirmAreaPicker: () => bridge.emit(AREA_CONFIRM, {}),
    cancelAreaPicker: () => bridge.emit(AREA_CANCEL, {}),
    resizeOpenArea: (size: { readonly width: number; readonly height: number }) => bridge.emit(AREA_RESIZE, size),
    // Opening an address and showing a file in its folder are the shell's, not the core's.
    openUrl: (url: string) => bridge.shell.openUrl(url),
    revealPath: (path: string) => bridge.shell.reveal([path]),
    setCountdownValue: (value: number) =>
      // The countdown window may already be gone; the value is then of no use to anyone.
      bridge.emitTo(COUNTDOWN_WINDOW, COUNTDOWN_VALUE, value).catch(() => undefined),
  };
}

export type DesktopApi = ReturnType<typeof create_desktop_api>;
