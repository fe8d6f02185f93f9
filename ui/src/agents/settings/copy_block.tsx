import { useEffect, useRef, useState } from 'react';
import { Button } from '../../common/ui/button';
import { toast } from '../../common/ui/toast';

export const COPY_FAILED = 'Could not copy to the clipboard';

/**
 * Copies through `copy` and says so on the button for `shown_ms`; a failed write is a
 * notification. The timer goes with the component.
 */
export function useCopied(copy: (text: string) => Promise<unknown>, shown_ms: number) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current !== null) clearTimeout(timer.current);
  }, []);
  const run = (text: string) =>
    copy(text).then(
      () => {
        setCopied(true);
        if (timer.current !== null) clearTimeout(timer.current);
        timer.current = setTimeout(() => setCopied(false), shown_ms);
      },
      () => toast.error(COPY_FAILED),
    );
  return { copied, copy: run };
}

/** A labelled block of text to paste elsewhere, with its Copy button. */
export function CopyBlock({ label, text, copy }: { readonly label: string; readonly text: string; readonly copy: (text: string) => Promise<unknown> }) {
  const { copied, copy: run } = useCopied(copy, 1_500);
  return (
    <div className="flex flex-col gap-1.5" data-copy-block={label}>
      <div className="flex items-center justify-between gap-3">
        <span className="text-xs font-medium text-fg-muted">{label}</span>
        <Button variant="outline" size="xs" onClick={() => void run(text)} aria-label={`Copy ${label}`}>
          {copied ? 'Copied' : 'Copy'}
        </Button>
      </div>
      <pre className="overflow-x-auto rounded-md border border-line bg-surface-sunken px-3 py-2 font-mono text-xs leading-5 whitespace-pre-wrap break-all text-fg">{text}</pre>
    </div>
  );
}
