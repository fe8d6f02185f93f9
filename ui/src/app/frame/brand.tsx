import { useState } from 'react';
import { dragRegion } from '../../common/ui/drag_region';

const LOGO = '/logo.svg';

/** The product's mark and name at the top of the sidebar; a window-drag region. */
export function Brand() {
  const [logoFailed, setLogoFailed] = useState(false);
  return (
    <div {...dragRegion()} className="flex h-10 shrink-0 items-center gap-2.5 px-5">
      <div className="flex size-8.5 shrink-0 items-center justify-center rounded-lg bg-primary shadow-xs">
        {!logoFailed && <img src={LOGO} alt="" className="size-5" draggable={false} onError={() => setLogoFailed(true)} />}
      </div>
      <span className="text-lg font-bold tracking-tight text-fg">
        Vant<span className="text-primary">orix</span>
      </span>
    </div>
  );
}
