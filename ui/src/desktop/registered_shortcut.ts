import { useEffect, useState } from 'react';
import { useWindowServices } from './window_context';

/** A global shortcut's key in the stored settings ("captureSop"), as `get_shortcuts` answers them. */
export type ShortcutSettingName =
  | 'toggleRecorder'
  | 'captureArea'
  | 'captureScreen'
  | 'record'
  | 'scrollCapture'
  | 'captureText'
  | 'captureSop'
  | 'capturePreviousArea'
  | 'captureWindow'
  | 'selfTimer';

function is_record(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// The errors of a reply are keyed by action ("capture-sop"), its settings by name ("captureSop").
function action_of(name: ShortcutSettingName): string {
  return name.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);
}

/**
 * The accelerator of a `get_shortcuts` reply that the host holds for the action: none when the
 * shortcuts are off, the action has no combination, or the host refused it.
 */
export function registered_accelerator(reply: unknown, name: ShortcutSettingName): string | null {
  if (!is_record(reply) || !is_record(reply.settings)) return null;
  const { settings, errors } = reply;
  if (settings.enabled === false) return null;
  if (is_record(errors) && typeof errors[action_of(name)] === 'string') return null;
  const text = settings[name];
  return typeof text === 'string' && text.trim() !== '' ? text : null;
}

/** The accelerator the host registered for the action, asked once per window; null until known. */
export function useRegisteredShortcut(name: ShortcutSettingName): string | null {
  const { desktop_api } = useWindowServices();
  const [accelerator, setAccelerator] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    desktop_api.getShortcuts().then(
      (reply) => {
        if (live) setAccelerator(registered_accelerator(reply, name));
      },
      // Without the core's answer no hint is shown: a hint must name the keys that work.
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api, name]);
  return accelerator;
}
