import { ChevronLeft } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../common/ui/button';
import { cn } from '../common/ui/cn';
import { dragRegion } from '../common/ui/drag_region';
import { useNavigate } from './router/router_context';
import { useWindowButtonsOverPage } from './window_buttons';

/**
 * The bar across the top of a screen drawn without the workspace frame (editors, settings): a way
 * back (to the library unless `back` says where) and the screen's title, over a window-drag region.
 */
export function WindowBar({ title, actions, back }: { readonly title: ReactNode; readonly actions?: ReactNode | undefined; readonly back?: { readonly label: string; readonly go: () => void } | undefined }) {
  const navigate = useNavigate();
  const buttonsOverPage = useWindowButtonsOverPage();
  return (
    <header
      {...dragRegion('deep')}
      className={cn('flex h-13 shrink-0 items-center gap-3 border-b border-line bg-surface pr-4', buttonsOverPage ? 'pl-20' : 'pl-4')}
    >
      <Button variant="ghost" size="sm" onClick={back?.go ?? (() => navigate({ name: 'library' }))} className="-ml-2">
        <ChevronLeft />
        {back?.label ?? 'Library'}
      </Button>
      <div className="h-5 w-px bg-line" />
      <h1 className="min-w-0 flex-1 truncate text-base font-semibold text-fg">{title}</h1>
      {actions}
    </header>
  );
}
