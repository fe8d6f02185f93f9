import { fragmentQuery, readMaskHole } from './fragment_query';
import { useTransparentPage } from '../common/transparent_page';

/** Dims a display while another is recorded, or all of it but the recorded area, outlined. */
export function RecordingMaskView() {
  useTransparentPage();
  const hole = readMaskHole(fragmentQuery(window.location.hash).get('hole'));
  if (hole === null) {
    return <div data-view="RecordingMaskView" className="pointer-events-none fixed inset-0 bg-capture-mask" />;
  }
  return (
    <div data-view="RecordingMaskView" className="pointer-events-none fixed inset-0 overflow-hidden">
      {/* A shadow without end around the clear area dims everything else. */}
      <div
        data-mask-hole=""
        className="absolute rounded-[3px] outline-2 outline-offset-2 outline-capture-outline outline-solid"
        style={{
          left: hole.x,
          top: hole.y,
          width: hole.width,
          height: hole.height,
          boxShadow: '0 0 0 100000px var(--capture-mask)',
        }}
      />
    </div>
  );
}
