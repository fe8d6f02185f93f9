/** A code found in a text capture, as the core reports it. */
export interface ToastBarcode {
  readonly payload: string;
  readonly symbology: string;
}

export interface ToastRecognition {
  readonly text: string;
  readonly lines: readonly unknown[];
  readonly barcodes: readonly ToastBarcode[];
}

/** The outcome of the last text capture (`text_capture_result`). */
export interface TextCapture {
  readonly result: ToastRecognition | null;
  readonly copied: 'text' | 'barcode' | null;
  readonly error: string | null;
}

export type ToastStatus = 'error' | 'copied' | 'codes' | 'nothing';

export const AUTO_CLOSE_MS = 3500;
export const LONG_AUTO_CLOSE_MS = 15000;
export const COPIED_MARK_MS = 1500;
export const MOST_CODES_SHOWN = 3;
const PREVIEW_UNITS = 160;

export const TOAST_TEXT = {
  failed: "Couldn't read text",
  nothing: 'No text found',
  hint: 'Try a larger area or sharper text.',
  close: 'Close',
  copy: 'Copy',
  copied: 'Copied',
  open: 'Open',
} as const;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

/** The reply of `text_capture_result` checked at the edge; null for no outcome or another shape. */
export function read_text_capture(value: unknown): TextCapture | null {
  if (!isRecord(value)) return null;
  const { result, copied, error } = value;
  const copiedKind = copied === 'text' || copied === 'barcode' ? copied : null;
  const errorText = typeof error === 'string' ? error : null;
  if (!isRecord(result)) return errorText === null ? null : { result: null, copied: null, error: errorText };
  const barcodes = Array.isArray(result.barcodes)
    ? result.barcodes.flatMap((code: unknown) =>
        isRecord(code) && typeof code.payload === 'string' && typeof code.symbology === 'string'
          ? [{ payload: code.payload, symbology: code.symbology }]
          : [],
      )
    : [];
  return {
    result: {
      text: typeof result.text === 'string' ? result.text : '',
      lines: Array.isArray(result.lines) ? result.lines : [],
      barcodes,
    },
    copied: copiedKind,
    error: errorText,
  };
}

export function shown_codes(outcome: TextCapture): readonly ToastBarcode[] {
  return outcome.result?.barcodes.slice(0, MOST_CODES_SHOWN) ?? [];
}

export function toast_status(outcome: TextCapture): ToastStatus {
  if (outcome.error !== null) return 'error';
  if (outcome.copied !== null) return 'copied';
  return (outcome.result?.barcodes.length ?? 0) > 0 ? 'codes' : 'nothing';
}

/** "QR code" for QR and Micro QR codes, else the symbology and " barcode". */
export function code_label(symbology: string): string {
  return symbology === 'QR' || symbology === 'MicroQR' ? 'QR code' : `${symbology} barcode`;
}

function copied_line_count(result: ToastRecognition): number {
  if (result.lines.length > 0) return result.lines.length;
  return result.text.split('\n').filter((line) => line.trim() !== '').length;
}

export function toast_headline(outcome: TextCapture): string {
  if (outcome.error !== null) return TOAST_TEXT.failed;
  const { result } = outcome;
  if (outcome.copied === 'text' && result !== null) {
    const count = copied_line_count(result);
    return `Copied ${count} ${count === 1 ? 'line' : 'lines'}`;
  }
  const first = result?.barcodes[0];
  if (outcome.copied === 'barcode' && first !== undefined) return `Copied ${code_label(first.symbology)} contents`;
  const codes = result?.barcodes.length ?? 0;
  if (codes > 0) return `Found ${codes === 1 ? 'a code' : `${codes} codes`}`;
  return TOAST_TEXT.nothing;
}

/**
 * The copied text on one line: trimmed, each line break with the white space around it made
 * " ⏎ ", and past 160 UTF-16 units cut to 159, trailing white space dropped, with "…".
 */
export function text_preview(text: string): string {
  const line = text.trim().replace(/\s*(?:\r\n|\r|\n)\s*/g, ' ⏎ ');
  if (line.length <= PREVIEW_UNITS) return line;
  let end = PREVIEW_UNITS - 1;
  // A cut between the two halves of a character above the basic plane would leave half of it.
  const last = line.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return `${line.slice(0, end).trimEnd()}…`;
}

/** The normalised address of a payload that is an http or https address with a host; else null. */
export function web_link(payload: string): string | null {
  let url: URL;
  try {
    url = new URL(payload.trim());
  } catch {
    return null;
  }
  if ((url.protocol !== 'http:' && url.protocol !== 'https:') || url.hostname === '') return null;
  return url.href;
}

export function auto_close_ms(outcome: TextCapture): number {
  return outcome.error !== null || shown_codes(outcome).length > 0 ? LONG_AUTO_CLOSE_MS : AUTO_CLOSE_MS;
}

/** Whether the hint to try again shows: no error, no line and no code shown. */
export function shows_hint(outcome: TextCapture): boolean {
  return outcome.error === null && (outcome.result?.lines.length ?? 0) === 0 && shown_codes(outcome).length === 0;
}
