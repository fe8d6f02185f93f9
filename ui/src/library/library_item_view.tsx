import { CircleAlert, CloudOff, LoaderCircle } from 'lucide-react';
import type { ReactNode } from 'react';
import { Badge } from '../common/ui/badge';
import { cn } from '../common/ui/cn';
import { Tooltip } from '../common/ui/tooltip';
import { ItemPicture } from './item_picture';
import type { LibraryItem } from './library_item';
import type { LibraryLayout } from './library_settings';
import type { ImportProgress, StatusSign } from './library_texts';

const SIGN_TONES = { failed: 'danger', unsynced: 'warning', transcribing: 'neutral' } as const;
const SIGN_ICONS = { failed: <CircleAlert />, unsynced: <CloudOff />, transcribing: <LoaderCircle className="animate-spin" /> } as const;

function Sign({ sign }: { readonly sign: StatusSign }) {
  const badge = (
    <Badge tone={SIGN_TONES[sign.kind]} data-status-sign={sign.kind} tabIndex={sign.tip === null ? undefined : 0}>
      {SIGN_ICONS[sign.kind]}
      {sign.label}
    </Badge>
  );
  return sign.tip === null ? badge : <Tooltip content={sign.tip}>{badge}</Tooltip>;
}

export interface LibraryItemViewProps {
  readonly item: LibraryItem;
  readonly layout: LibraryLayout;
  readonly typeLine: string;
  readonly footer: string;
  readonly sign: StatusSign | null;
  readonly progress: ImportProgress | undefined;
  readonly openLabel: string;
  readonly canOpen: boolean;
  readonly onOpen: () => void;
  /** The item's options button with its menu. */
  readonly menu: ReactNode;
}

/** One item of the library: a card of the grid or a row of the list, with the same content. */
export function LibraryItemView({ item, layout, typeLine, footer, sign, progress, openLabel, canOpen, onOpen, menu }: LibraryItemViewProps) {
  const openButton = (children: ReactNode, className: string) => (
    <button type="button" aria-label={openLabel} disabled={!canOpen} onClick={onOpen} className={cn('text-left disabled:cursor-default', className)}>
      {children}
    </button>
  );
  const fit = item.kind === 'image' ? 'bg-surface-sunken' : '';

  if (layout === 'list') {
    return (
      <li data-library-item={item.key} className="group flex items-center gap-4 px-4 py-2.5 hover:bg-surface-hover">
        {openButton(<ItemPicture item={item} progress={progress} className={cn('rounded-md', fit)} />, 'w-28 shrink-0 overflow-hidden rounded-md border border-line')}
        <div className="flex min-w-0 flex-1 flex-col gap-0.5">
          {openButton(<span data-item-title title={item.title} className="block truncate text-sm font-medium text-fg">{item.title}</span>, 'min-w-0 max-w-full')}
          <span title={typeLine} className="truncate text-xs text-fg-subtle">{typeLine}</span>
        </div>
        {sign !== null && <Sign sign={sign} />}
        <span title={footer} className="w-40 shrink-0 truncate text-right text-xs text-fg-subtle">{footer}</span>
        <div className="shrink-0">{menu}</div>
      </li>
    );
  }

  return (
    <li
      data-library-item={item.key}
      className="group flex flex-col overflow-hidden rounded-xl border border-line bg-surface shadow-xs transition-shadow hover:shadow-sm"
    >
      <div className="relative">
        {openButton(<ItemPicture item={item} progress={progress} />, 'block w-full')}
        {sign !== null && (
          <div className="absolute top-2 left-2">
            <Sign sign={sign} />
          </div>
        )}
      </div>
      <div className="flex items-start gap-2 px-3.5 pt-3 pb-3">
        <div className="flex min-w-0 flex-1 flex-col gap-0.5">
          {openButton(<span data-item-title title={item.title} className="block truncate text-sm font-medium text-fg">{item.title}</span>, 'min-w-0 max-w-full')}
          <span title={typeLine} className="truncate text-xs text-fg-subtle">{typeLine}</span>
          <span title={footer} className="truncate text-xs text-fg-faint">{footer}</span>
        </div>
        <div className="-mt-1 -mr-1.5 shrink-0">{menu}</div>
      </div>
    </li>
  );
}
