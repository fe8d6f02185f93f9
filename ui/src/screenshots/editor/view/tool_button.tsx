import type { ReactNode } from 'react';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { Spinner } from '../../../common/ui/spinner';
import { Tooltip } from '../../../common/ui/tooltip';

/** The tip of a button with its shortcut: "Undo (Ctrl+Z)". */
export function with_shortcut(title: string, shortcut?: string | undefined): string {
  return shortcut ? `${title} (${shortcut})` : title;
}

export interface ToolButtonProps {
  readonly title: string;
  readonly shortcut?: string | undefined;
  readonly pressed?: boolean | undefined;
  readonly disabled?: boolean | undefined;
  readonly busy?: boolean | undefined;
  readonly onClick: () => void;
  readonly children: ReactNode;
  readonly label?: string | undefined;
}

/** An icon button of the editor's bars, with its tip; `label` shows text beside the icon. */
export function ToolButton({ title, shortcut, pressed, disabled = false, busy = false, onClick, children, label }: ToolButtonProps) {
  return (
    <Tooltip content={with_shortcut(title, shortcut)} forDisabled={disabled}>
      <Button
        variant="ghost"
        size={label === undefined ? 'icon-xs' : 'xs'}
        aria-label={title}
        aria-pressed={pressed}
        disabled={disabled}
        onClick={onClick}
        className={cn(label === undefined && '[&_svg]:size-4', pressed && 'bg-primary-soft text-primary-soft-fg hover:bg-primary-soft hover:text-primary-soft-fg')}
      >
        {busy ? <Spinner size="sm" /> : children}
        {label}
      </Button>
    </Tooltip>
  );
}

export function BarDivider() {
  return <span aria-hidden className="mx-1.5 h-5 w-px shrink-0 bg-line" />;
}
