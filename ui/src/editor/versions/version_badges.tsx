import { Clapperboard, Scissors, Star } from 'lucide-react';
import type { EditEntry } from '../../common/project/version_entries';
import { Badge } from '../../common/ui/badge';

/** A clip's scissors or a version's film icon. */
export function VersionIcon({ entry, className }: { readonly entry: EditEntry; readonly className?: string }) {
  return entry.kind === 'clip' ? <Scissors className={className} aria-hidden /> : <Clapperboard className={className} aria-hidden />;
}

/** The name with a "Clip" badge for clips and a star for the default. */
export function VersionName({ entry }: { readonly entry: EditEntry }) {
  return (
    <span className="flex min-w-0 items-center gap-1.5">
      <span className="truncate font-medium">{entry.name}</span>
      {entry.kind === 'clip' && <Badge tone="neutral">Clip</Badge>}
      {entry.isDefault && <Star className="size-3.5 shrink-0 fill-current text-warning-soft-fg" aria-label="Default" />}
    </span>
  );
}
