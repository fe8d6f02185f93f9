import { TooltipProvider } from '../common/ui/tooltip';
import { PANEL_BACKDROP, useTransparentPage } from '../common/transparent_page';
import { SopPill } from './sop_pill';
import { useSopPill } from './use_sop_pill';

/** The window "sop-pill": the SOP controls on a transparent page. */
export function SopPillView() {
  useTransparentPage(PANEL_BACKDROP);
  const { view, actions } = useSopPill();
  return (
    <TooltipProvider>
      <div data-view="SopPillView" className="fixed inset-0">
        <SopPill view={view} actions={actions} />
      </div>
    </TooltipProvider>
  );
}
