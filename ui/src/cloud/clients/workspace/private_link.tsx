import { Copy } from 'lucide-react';
import { useCloud } from '../../../common/cloud/cloud_context';
import { private_link_address } from '../../../common/cloud/host_adapter';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { inputClasses } from '../../../common/ui/field';
import { toast } from '../../../common/ui/toast';

/** A private link just made: the full address to copy, with the warning that goes with it. */
export function PrivateLink({ path, note }: { readonly path: string; readonly note?: string }) {
  const { host } = useCloud();
  const address = private_link_address(host, path);
  const copy = () =>
    host.copyText(address).then(
      () => toast.success('Private link copied'),
      () => toast.error('Select and copy the link above.'),
    );
  return (
    <div className="flex flex-col gap-1.5 rounded-lg border border-primary/30 bg-primary-soft/40 p-3" data-private-link={address}>
      {note !== undefined && <p className="text-xs text-fg-muted">{note}</p>}
      <div className="flex items-center gap-2">
        <input readOnly aria-label="Private link" value={address} onFocus={(event) => event.currentTarget.select()} className={cn(inputClasses, 'h-8 flex-1 text-xs')} />
        <Button size="sm" onClick={() => void copy()}>
          <Copy />
          Copy link
        </Button>
      </div>
      <p className="text-xs text-fg-subtle">Anyone with this private link can use it. Share it only with the intended person.</p>
    </div>
  );
}
