# The Godot peer of physics_peers_bench: the same trucks (8 t, four wheels, driving
# in 30 m circles on a plane, 100 m apart) as VehicleBody nodes, run headless by
# bench/run_physics_peers.sh:  TRUCKS=N godot3-server -s physics_peers_godot.gd --fixed-fps 60
# Timed inside, from its first physics frame: after a warm-up, the wall time of a
# run of physics frames, per frame (one physics step each with --fixed-fps 60).
extends SceneTree

const WARMUP = 300   # 5 s: up to speed and into the circle
const MEASURE = 1200 # 20 s
const SPEED = 30.0 / 3.6
const STEER = 8.0 * PI / 180.0

var trucks = []
var n = 1
var frame = 0
var t_start = 0

func _init():
	var env = OS.get_environment("TRUCKS")
	if env != "":
		n = int(env)
	var ground = StaticBody.new()
	var gs = CollisionShape.new()
	var gbox = BoxShape.new()
	gbox.extents = Vector3(1000, 0.5, 1000)
	gs.shape = gbox
	ground.add_child(gs)
	ground.translation = Vector3(0, -0.5, 0)
	root.add_child(ground)
	for i in range(n):
		var v = VehicleBody.new()
		v.mass = 8000.0
		var cs = CollisionShape.new()
		var box = BoxShape.new()
		box.extents = Vector3(1.2, 0.5, 3.0)
		cs.shape = box
		v.add_child(cs)
		var mounts = [Vector3(-1.1, -0.3, 2.0), Vector3(1.1, -0.3, 2.0), Vector3(-1.1, -0.3, -2.0), Vector3(1.1, -0.3, -2.0)]
		for k in range(4):
			var w = VehicleWheel.new()
			w.translation = mounts[k]
			w.wheel_radius = 0.5
			w.wheel_rest_length = 0.3
			w.suspension_travel = 0.3
			# Per kilogram of chassis, as in Bullet: 130 kN/m and 12 kN·s/m per wheel under 8 t.
			w.suspension_stiffness = 130000.0 / 8000.0
			w.damping_compression = 12000.0 / 8000.0
			w.damping_relaxation = 12000.0 / 8000.0
			w.suspension_max_force = 1.0e6
			w.wheel_friction_slip = 1.0
			w.use_as_steering = k < 2
			w.use_as_traction = k >= 2
			v.add_child(w)
		v.translation = Vector3((i % 6) * 100.0, 0.95, (i / 6) * 100.0)
		v.can_sleep = false
		root.add_child(v)
		trucks.append(v)

func _iteration(delta):
	frame += 1
	for v in trucks:
		v.steering = STEER
		var speed = v.linear_velocity.length()
		v.engine_force = clamp((SPEED - speed) * 8000.0, -8000.0, 8000.0)
	if frame == WARMUP:
		t_start = OS.get_ticks_usec()
	elif frame == WARMUP + MEASURE:
		var us = float(OS.get_ticks_usec() - t_start) / MEASURE
		var mean = 0.0
		for v in trucks:
			mean += v.linear_velocity.length()
		mean /= trucks.size()
		print("godot N=%d us_per_step=%.2f speed_mps=%.2f physics_fps=%d" % [n, us, mean, Engine.iterations_per_second])
		quit()
	return false
