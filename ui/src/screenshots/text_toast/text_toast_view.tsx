import { Check, CircleAlert, Copy, ExternalLink, QrCode, ScanText, X } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { PANEL_BACKDROP, useTransparentPage } from '../../common/transparent_page';
import {
  code_label,
  shown_codes,
  shows_hint,
  text_preview,
  TOAST_TEXT,
  toast_headline,
  toast_status,
  type TextCapture,
  type ToastBarcode,
  type ToastStatus,
  web_link,
} from './text_toast_model';
import { useTextToast } from './use_text_toast';

const STATUS_LOOK: Record<ToastStatus, string> = {
  error: 'bg-danger-soft text-danger-soft-fg',
  copied: 'bg-success-soft text-success-soft-fg',
  codes: 'bg-neutral-soft text-neutral-soft-fg',
  nothing: 'bg-neutral-soft text-neutral-soft-fg',
};

function StatusIcon({ status }: { readonly status: ToastStatus }) {
  const Icon = { error: CircleAlert, copied: Check, codes: QrCode, nothing: ScanText }[status];
  return (
    <span data-status={status} className={cn('flex size-8 shrink-0 items-center justify-center rounded-full', STATUS_LOOK[status])}>
      <Icon className="size-4" aria-hidden />
    </span>
  );
}

interface CodeRowProps {
  readonly code: ToastBarcode;
  readonly copied: boolean;
  readonly onCopy: () => void;
  readonly onOpen: (link: string) => void;
}

function CodeRow({ code, copied, onCopy, onOpen }: CodeRowProps) {
  const link = web_link(code.payload);
  return (
    <li data-code-row className="flex h-12 items-center gap-2.5 rounded-lg border border-line bg-canvas px-2.5">
      <QrCode className="size-4 shrink-0 text-fg-subtle" aria-hidden />
      <div className="min-w-0 flex-1">
        <div className="text-2xs font-semibold tracking-wide text-fg-subtle uppercase">{code_label(code.symbology)}</div>
        <div className="truncate font-mono text-xs text-fg" title={code.payload}>
          {code.payload}
        </div>
      </div>
      <Button size="xs" variant="outline" onClick={onCopy}>
        {copied ? <Check aria-hidden /> : <Copy aria-hidden />}
        {copied ? TOAST_TEXT.copied : TOAST_TEXT.copy}
      </Button>
      {link !== null && (
        <Button size="xs" variant="outline" title={link} onClick={() => onOpen(link)}>
          <ExternalLink aria-hidden />
          {TOAST_TEXT.open}
        </Button>
      )}
    </li>
  );
}

function ToastCard({ outcome, state }: { readonly outcome: TextCapture; readonly state: ReturnType<typeof useTextToast> }) {
  const codes = shown_codes(outcome);
  const status = toast_status(outcome);
  const first = outcome.result?.barcodes[0];
  return (
    <div className="flex flex-col gap-2.5 rounded-xl border border-line bg-surface p-3.5 text-fg shadow-lg">
      <div className="flex items-center gap-2.5">
        <StatusIcon status={status} />
        <div className="min-w-0 flex-1">
          <div data-headline className="truncate text-sm font-semibold">
            {toast_headline(outcome)}
          </div>
          {outcome.copied === 'barcode' && first !== undefined && outcome.error === null && (
            <div className="text-2xs text-fg-subtle">{code_label(first.symbology)}</div>
          )}
        </div>
        <Button size="icon-xs" variant="ghost" aria-label={TOAST_TEXT.close} onClick={state.close}>
          <X aria-hidden />
        </Button>
      </div>
      {outcome.error !== null && <p className="line-clamp-2 text-xs text-danger-soft-fg">{outcome.error}</p>}
      {outcome.copied === 'text' && outcome.result !== null && (
        <p data-preview className="line-clamp-2 rounded-md bg-canvas px-2.5 py-1.5 text-xs text-fg-muted">
          {text_preview(outcome.result.text)}
        </p>
      )}
      {shows_hint(outcome) && <p className="text-xs text-fg-subtle">{TOAST_TEXT.hint}</p>}
      {codes.length > 0 && (
        <ul className="flex flex-col gap-2">
          {codes.map((code, row) => (
            <CodeRow
              key={row}
              code={code}
              copied={state.copiedRow === row}
              onCopy={() => state.copyCode(row, code.payload)}
              onOpen={state.openLink}
            />
          ))}
        </ul>
      )}
      {state.localError !== null && <p className="line-clamp-2 text-xs text-danger-soft-fg">{state.localError}</p>}
    </div>
  );
}

/** The window "text-toast": what a text capture copied or found, closing itself after a while. */
export function TextToastView() {
  useTransparentPage(PANEL_BACKDROP);
  const state = useTextToast();
  return (
    <div data-view="TextToastView" className="p-0 select-none">
      {state.outcome !== null && <ToastCard outcome={state.outcome} state={state} />}
    </div>
  );
}
