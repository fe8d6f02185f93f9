import { X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import type { PlatformOs } from '../../desktop/platform_info';
import { useWindowServices } from '../../desktop/window_context';
import { accelerator_from_key_event, format_accelerator } from './shortcut_keys';

export interface ShortcutFieldProps {
  readonly value: string | null;
  readonly error?: string | undefined;
  readonly platform: PlatformOs;
  readonly label: string;
  readonly onChange: (value: string | null) => void;
}

function hasModifier(event: KeyboardEvent): boolean {
  return event.ctrlKey || event.altKey || event.metaKey || event.shiftKey;
}

/**
 * One action's shortcut: a button showing the combination that records a new one when clicked.
 * While it records, the core's shortcuts are suspended, so pressing an existing one does not set
 * off its action, and every key press of the window comes here first.
 */
export function ShortcutField({ value, error, platform, label, onChange }: ShortcutFieldProps) {
  const { desktop_api } = useWindowServices();
  const [recording, setRecording] = useState(false);
  const latest = useRef(onChange);
  useEffect(() => {
    latest.current = onChange;
  });

  useEffect(() => {
    if (!recording) return;
    // Failures are of no consequence: at worst an existing shortcut also fires.
    desktop_api.suspendShortcuts(true).catch(() => undefined);
    const onKey = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.code === 'Escape' && !hasModifier(event)) {
        setRecording(false);
        return;
      }
      if ((event.code === 'Backspace' || event.code === 'Delete') && !hasModifier(event)) {
        latest.current(null);
        setRecording(false);
        return;
      }
      const accelerator = accelerator_from_key_event(event, platform);
      if (accelerator === null) return;
      latest.current(accelerator);
      setRecording(false);
    };
    window.addEventListener('keydown', onKey, { capture: true });
    return () => {
      window.removeEventListener('keydown', onKey, { capture: true });
      desktop_api.suspendShortcuts(false).catch(() => undefined);
    };
  }, [recording, desktop_api, platform]);

  const shown = recording ? 'Press keys…' : value === null ? 'None' : format_accelerator(value, platform);
  const isInvalid = error !== undefined && !recording;
  return (
    <div className="flex shrink-0 items-center gap-1">
      <button
        type="button"
        data-shortcut-recorder=""
        data-recording={recording ? 'true' : undefined}
        aria-label={`${label}: ${recording ? 'press the new keys' : value === null ? 'no shortcut' : shown}`}
        aria-invalid={isInvalid ? true : undefined}
        title={error}
        onClick={() => setRecording((now) => !now)}
        onBlur={() => setRecording(false)}
        className={cn(
          'inline-flex h-8 min-w-28 items-center justify-center rounded-md border px-3 font-sans text-sm tracking-wide shadow-xs transition-colors',
          'focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none',
          recording
            ? 'border-primary bg-primary-soft text-primary-soft-fg'
            : isInvalid
              ? 'border-danger bg-surface text-danger hover:bg-surface-hover'
              : 'border-line-strong bg-surface text-fg hover:bg-surface-hover',
          value === null && !recording && !isInvalid && 'text-fg-faint',
        )}
      >
        {shown}
      </button>
      {value !== null && !recording ? (
        <Button variant="ghost" size="icon-xs" title="Clear" aria-label={`Clear ${label}`} onClick={() => onChange(null)}>
          <X aria-hidden />
        </Button>
      ) : (
        <span className="size-7" aria-hidden />
      )}
    </div>
  );
}
