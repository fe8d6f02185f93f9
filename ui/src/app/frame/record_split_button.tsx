import { ChevronDown, type LucideIcon, Video } from 'lucide-react';
import { type ReactNode, useId } from 'react';
import { cn } from '../../common/ui/cn';
import { Menu, MenuContent, MenuItem, MenuLabel, MenuSeparator, MenuTrigger } from '../../common/ui/menu';
import { Spinner } from '../../common/ui/spinner';
import { ShortcutHint } from './shortcut_hint';

export interface CaptureOption {
  readonly id: string;
  readonly label: string;
  readonly description: string;
  readonly icon: LucideIcon;
  readonly disabled?: boolean | undefined;
  /** Why it is disabled: shown in place of the description, and as its tooltip. */
  readonly reason?: string | undefined;
  readonly shortcut?: string | undefined;
  readonly onSelect: () => void;
}

const HEIGHTS = { lg: 'h-12 text-base', default: 'h-11 text-sm', md: 'h-10 text-sm', sm: 'h-9 text-sm' } as const;

export interface RecordSplitButtonProps {
  readonly label?: string | undefined;
  readonly size?: keyof typeof HEIGHTS | undefined;
  /** Fill the width of its container. */
  readonly block?: boolean | undefined;
  readonly onRecord: () => void;
  readonly recordShortcut?: string | undefined;
  readonly options?: readonly CaptureOption[] | undefined;
  /** Drawn after a separator at the end of the menu. */
  readonly footer?: ReactNode | undefined;
  readonly busy?: boolean | undefined;
}

function EntryText({ label, line }: { readonly label: string; readonly line: string }) {
  return (
    <span className="flex min-w-0 flex-col">
      <span className="truncate font-medium text-fg">{label}</span>
      <span className="text-xs text-fg-subtle">{line}</span>
    </span>
  );
}

/** The record button, with a menu of the other ways to capture on its right edge. */
export function RecordSplitButton({
  label = 'Record video',
  size = 'default',
  block = false,
  onRecord,
  recordShortcut,
  options = [],
  footer,
  busy = false,
}: RecordSplitButtonProps) {
  const hasMenu = options.length > 0;
  const menuLabel = useId();
  const face = 'inline-flex items-center justify-center bg-primary font-semibold text-primary-fg transition-colors hover:bg-primary-hover';
  return (
    <div className={cn('inline-flex shrink-0 rounded-md shadow-xs', block && 'flex w-full')}>
      <button
        type="button"
        data-record-button
        onClick={onRecord}
        className={cn(face, HEIGHTS[size], 'gap-2 px-4', hasMenu ? 'rounded-l-md' : 'rounded-md', block && 'flex-1')}
      >
        <Video className="size-4" aria-hidden />
        {label}
      </button>
      {hasMenu && (
        <Menu modal={false}>
          <MenuTrigger asChild>
            <button
              type="button"
              aria-label="More ways to capture"
              disabled={busy}
              className={cn(face, HEIGHTS[size], 'w-9 rounded-r-md border-l border-primary-fg/25 disabled:opacity-70')}
            >
              {busy ? <Spinner size="sm" /> : <ChevronDown className="size-4" aria-hidden />}
            </button>
          </MenuTrigger>
          <MenuContent align="end" aria-labelledby={menuLabel} className="w-88">
            <MenuLabel id={menuLabel}>Capture</MenuLabel>
            <MenuItem icon={<Video />} trailing={<ShortcutHint text={recordShortcut} />} onSelect={onRecord} className="py-2">
              <EntryText label="Record video" line="Screen, camera or both" />
            </MenuItem>
            {options.map((option) => {
              const reason = option.disabled === true ? option.reason : undefined;
              return (
                <MenuItem
                  key={option.id}
                  data-capture-option={option.id}
                  icon={<option.icon />}
                  disabled={option.disabled === true}
                  title={reason}
                  trailing={<ShortcutHint text={option.shortcut} />}
                  onSelect={option.onSelect}
                  className="py-2"
                >
                  <EntryText label={option.label} line={reason ?? option.description} />
                </MenuItem>
              );
            })}
            {footer !== undefined && (
              <>
                <MenuSeparator />
                {footer}
              </>
            )}
          </MenuContent>
        </Menu>
      )}
    </div>
  );
}
