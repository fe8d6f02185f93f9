import { useCallback, useEffect, useRef, useState } from 'react';
import { error_text } from '../../common/error_text';
import { holds_only, is_typing_target } from '../../common/typing_target';
import { useWindowServices } from '../../desktop/window_context';
import { auto_close_ms, COPIED_MARK_MS, read_text_capture, type TextCapture } from './text_toast_model';

export interface TextToastState {
  readonly outcome: TextCapture | null;
  readonly copiedRow: number | null;
  readonly localError: string | null;
  readonly close: () => void;
  readonly copyCode: (row: number, payload: string) => void;
  readonly openLink: (link: string) => void;
}

/**
 * The toast's outcome, asked for once, with its timers: it closes after its delay while the
 * pointer is off the page, at Escape and from its buttons, asking the core only the first time.
 */
export function useTextToast(): TextToastState {
  const { desktop_api } = useWindowServices();
  const [outcome, setOutcome] = useState<TextCapture | null>(null);
  const [hovered, setHovered] = useState(false);
  const [copiedRow, setCopiedRow] = useState<number | null>(null);
  const [localError, setLocalError] = useState<string | null>(null);
  const closing = useRef(false);

  const close = useCallback(() => {
    if (closing.current) return;
    closing.current = true;
    // The window goes with the call; a failure leaves nothing for the toast to do.
    desktop_api.closeTextToast().catch(() => undefined);
  }, [desktop_api]);

  useEffect(() => {
    let live = true;
    desktop_api.textCaptureResult().then(
      (reply) => {
        if (live) setOutcome(read_text_capture(reply));
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api]);

  useEffect(() => {
    const root = document.documentElement;
    const enter = () => setHovered(true);
    const leave = () => setHovered(false);
    root.addEventListener('pointerenter', enter);
    root.addEventListener('pointerleave', leave);
    return () => {
      root.removeEventListener('pointerenter', enter);
      root.removeEventListener('pointerleave', leave);
    };
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && holds_only(event) && !is_typing_target(event)) close();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [close]);

  useEffect(() => {
    if (outcome === null || hovered) return;
    const timer = setTimeout(close, auto_close_ms(outcome));
    return () => clearTimeout(timer);
  }, [outcome, hovered, close]);

  useEffect(() => {
    if (copiedRow === null) return;
    const timer = setTimeout(() => setCopiedRow(null), COPIED_MARK_MS);
    return () => clearTimeout(timer);
  }, [copiedRow]);

  const copyCode = useCallback(
    (row: number, payload: string) => {
      desktop_api.copyText(payload).then(
        () => {
          setLocalError(null);
          setCopiedRow(row);
        },
        (error: unknown) => setLocalError(error_text(error)),
      );
    },
    [desktop_api],
  );

  const openLink = useCallback(
    (link: string) => {
      desktop_api.openBarcodeLink(link).then(close, (error: unknown) => setLocalError(error_text(error)));
    },
    [desktop_api, close],
  );

  return { outcome, copiedRow, localError, close, copyCode, openLink };
}
