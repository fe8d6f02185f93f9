import { Check, Copy } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { Button } from '../../common/ui/button';
import { toast } from '../../common/ui/toast';

const CHECKED_MS = 1500;

/** "Copy link": the text on the clipboard with a check mark for a moment, or a prompt to copy it by hand when the clipboard refuses. */
export function CopyLinkButton({ text, label = 'Copy link' }: { readonly text: string; readonly label?: string }) {
  const { host } = useCloud();
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), CHECKED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  const copy = () =>
    host.copyText(text).then(
      () => {
        toast.success('Link copied');
        setCopied(true);
      },
      () => void window.prompt('Copy this link', text),
    );
  return (
    <Button size="sm" variant="outline" onClick={() => void copy()} data-copied={copied || undefined}>
      {copied ? <Check /> : <Copy />}
      {label}
    </Button>
  );
}
